#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/types/Taste.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

class Customer;
class IExtractorsLevel;
class SellController;

// Keeps a fixed number of customers of every bought taste in the level: a staggered first wave
// per taste, then one replacement for every customer that reaches the exit.
class CustomerManager : public ImprovedBehaviour
{
public:
    void Init(SellController* seller, IExtractorsLevel* extractors);
    void OnLevelUp(int lvl);
    Customer* SpawnCustomer(Taste taste);
    void OnCustomerExit(Customer& exitedCustomer);
    void OnDestroy() override;
    // Puts the customers who left this frame back into the pool, when a destroyed one would have
    // been freed.
    void LateUpdate() override;

    glm::vec3 ExitPoint() const;
    glm::vec3 SpawnPoint() const;
    // Live customers in the order they were made.
    std::vector<Customer*> Customers() const;
    // Customers who left and wait in the pool for the next spawn.
    size_t IdleCount() const { return idleCustomers.size(); }
    int CustomersPerTaste() const { return customersPerTaste; }
    float InitialSpawnInterval() const { return initialSpawnInterval; }

    static void Reflect(Engine::TypeBuilder<CustomerManager>& type);

private:
    struct Entry
    {
        Engine::Ref<Customer> customer;
        Engine::Subscription exit;
    };

    void ScheduleWave(Taste taste);
    // The spawn point, or the first spot beside it along spawnSpread that nobody stands on, so
    // customers made in the same moment do not appear inside each other.
    glm::vec3 FreeSpawnPosition() const;
    // A customer who left earlier, wiped and switched on again under the parent; null when the
    // pool is empty.
    Customer* TakeIdleCustomer(Engine::Transform& parent);

    std::string customerPrefab;
    Engine::Ref<Engine::GameObject> spawnPoint;
    Engine::Ref<Engine::GameObject> exitPoint;
    int customersPerTaste = 3;
    float initialSpawnInterval = 1.0f;
    // One step from the spawn point to the next spot tried when it is taken (world units); its
    // length is the room a customer needs.
    glm::vec3 spawnSpread{-0.8f, 0.0f, 0.0f};
    int spawnSpots = 6;

    Engine::Ref<SellController> sellController;
    IExtractorsLevel* extractorsLevel = nullptr;
    Engine::Subscription levelUpSubscription;
    std::vector<Entry> customers;
    // Customers who reached the exit: switched off at the end of their frame, then reused.
    std::vector<Engine::Ref<Customer>> leftThisFrame;
    std::vector<Engine::Ref<Customer>> idleCustomers;
    // How the template places a new copy under its parent, for a reused one to start the same.
    bool templateKnown = false;
    int32_t idsPerCopy = 0;
    glm::vec3 templatePosition{0.0f};
    glm::quat templateRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 templateScale{1.0f};
    int customerCounter = 0;
};
