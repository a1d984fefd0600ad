#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/types/Taste.h"
#include "game/player/ItemStack.h"
#include "game/production/Product.h"

#include <glm/glm.hpp>

#include <vector>

class Customer;

// One place at the counter for one taste: the bottles on it and the queue of customers who want
// them. The head of the queue is served as soon as a bottle is there, one customer at a time.
class SellPoint : public Engine::Component
{
public:
    Engine::Event<> OnSupplied;
    Engine::Event<> OnQueueUpdate;
    Engine::Event<SellPoint&> OnEmpty;

    void AddProduct(Product* product);
    void RegisterCustomer(Customer* newCustomer);
    // A customer has reached and faced its place; only the head is served.
    void OnCustomerCome(Customer* customer);
    void TrySellProduct();
    void DelayedSell();
    // origin + forward x interval x the customer's place in the queue (head 0).
    glm::vec3 GetWaitPoint(const Customer* customer) const;

    ::Taste SellTaste() const { return sellTaste; }
    ItemStack<Product>& ProductStack() { return productStack; }
    // The counter holds at most its stack's capacity; deliveries wait for room.
    bool IsFull() const { return productStack.IsFull(); }
    const std::vector<Engine::Ref<Customer>>& WaitingQueue() const { return waitingQueue; }
    Customer* Head() const;
    bool IsWaitingForSupply() const { return waitingForSupply; }
    bool IsSelling() const { return selling > 0; }
    float QueueInterval() const { return queueInterval; }

    static void Reflect(Engine::TypeBuilder<SellPoint>& type);

private:
    Engine::Routine SellProduct();
    void ForgetGone();

    ::Taste sellTaste = ::Taste::Green;
    ItemStack<Product> productStack;
    Engine::Ref<Engine::GameObject> queueOrigin;
    float queueInterval = 1.5f;

    std::vector<Engine::Ref<Customer>> waitingQueue;
    Engine::Subscription delayedSellSubscription;
    bool waitingForSupply = false;
    int selling = 0;
};
