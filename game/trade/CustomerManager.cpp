#include "game/trade/CustomerManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/SceneManager.h"
#include "game/core/flow/IExtractorsLevel.h"
#include "game/core/foundation/CoroutineTemplate.h"
#include "game/core/pools/PoolObject.h"
#include "game/production/Product.h"
#include "game/trade/Customer.h"
#include "game/trade/SellController.h"

#include <algorithm>
#include <cstdio>

void CustomerManager::Reflect(Engine::TypeBuilder<CustomerManager>& type)
{
    type.Field("customerPrefab", &CustomerManager::customerPrefab)
        .Field("spawnPoint", &CustomerManager::spawnPoint)
        .Field("exitPoint", &CustomerManager::exitPoint)
        .Field("customersPerTaste", &CustomerManager::customersPerTaste)
        .Field("initialSpawnInterval", &CustomerManager::initialSpawnInterval)
        .Field("spawnSpread", &CustomerManager::spawnSpread)
        .Field("spawnSpots", &CustomerManager::spawnSpots);
}

void CustomerManager::Init(SellController* seller, IExtractorsLevel* extractors)
{
    sellController = seller;
    extractorsLevel = extractors;
    if (extractorsLevel == nullptr)
        return;
    // Later levels come through this event, while the loop below covers the levels already
    // reached: at level 2 it schedules waves for seller indices 0 and 1.
    levelUpSubscription = Engine::Subscription(extractorsLevel->LevelUpEvent(), [this](int lvl) { OnLevelUp(lvl); });
    for (int i = 0; i < extractorsLevel->Level(); ++i)
        if (seller != nullptr)
            ScheduleWave(seller->SellTasteAt(i));
}

void CustomerManager::OnDestroy() { levelUpSubscription = Engine::Subscription(); }

// Event levels count from one and seller indices from zero, so level 3 starts the wave for index
// 2.
void CustomerManager::OnLevelUp(int lvl)
{
    SellController* seller = sellController.Get();
    if (seller != nullptr && lvl >= 1)
        ScheduleWave(seller->SellTasteAt(lvl - 1));
}

void CustomerManager::ScheduleWave(Taste taste)
{
    // With the defaults of 3 customers and a 1.0 second interval, the waits are 0, 1 and 2
    // seconds, so a wave does not appear all at once on one spot.
    for (int j = 0; j < customersPerTaste; ++j)
        CoroutineTemplate::WaitAndDoCoroutine(this, initialSpawnInterval * static_cast<float>(j), [this, taste] { SpawnCustomer(taste); });
}

glm::vec3 CustomerManager::ExitPoint() const
{
    Engine::GameObject* exit = exitPoint.Get();
    return exit != nullptr ? exit->GetTransform().Position() : GetTransform().Position();
}

glm::vec3 CustomerManager::SpawnPoint() const
{
    Engine::GameObject* spawn = spawnPoint.Get();
    return spawn != nullptr ? spawn->GetTransform().Position() : GetTransform().Position();
}

glm::vec3 CustomerManager::FreeSpawnPosition() const
{
    const glm::vec3 spawn = SpawnPoint();
    const float room = glm::length(glm::vec3(spawnSpread.x, 0.0f, spawnSpread.z));
    for (int spot = 0; spot < std::max(1, spawnSpots); ++spot)
    {
        const glm::vec3 candidate = spawn + spawnSpread * static_cast<float>(spot);
        bool taken = false;
        for (const Entry& entry : customers)
            if (Customer* other = entry.customer.Get())
            {
                glm::vec3 offset = other->GetTransform().Position() - candidate;
                offset.y = 0.0f;
                taken = taken || glm::dot(offset, offset) < room * room;
            }
        if (!taken)
            return candidate;
    }
    return spawn;
}

Customer* CustomerManager::TakeIdleCustomer(Engine::Transform& parent)
{
    while (!idleCustomers.empty())
    {
        Customer* customer = idleCustomers.front().Get();
        idleCustomers.erase(idleCustomers.begin());
        if (customer == nullptr)
            continue;
        Engine::Object::SkipInstanceIDs(idsPerCopy);
        customer->ResetForReuse();
        Engine::Transform& transform = customer->GetTransform();
        transform.SetParent(&parent, false);
        transform.SetLocalPosition(templatePosition);
        transform.SetLocalRotation(templateRotation);
        transform.SetLocalScale(templateScale);
        customer->GetGameObject().SetActive(true);
        return customer;
    }
    return nullptr;
}

Customer* CustomerManager::SpawnCustomer(Taste taste)
{
    Engine::GameObject* spawn = spawnPoint.Get();
    Engine::Transform& parent = spawn != nullptr ? spawn->GetTransform() : GetTransform();
    Customer* customer = TakeIdleCustomer(parent);
    if (customer == nullptr)
    {
        auto* scenes = GetWorld().GetService<Engine::SceneManager>();
        std::string error;
        const int32_t firstId = Engine::Object::NextInstanceID();
        Engine::GameObject* copy =
            scenes != nullptr && !customerPrefab.empty() ? scenes->Instantiate(customerPrefab, &parent, &error) : nullptr;
        customer = copy != nullptr ? copy->GetComponent<Customer>() : nullptr;
        if (customer == nullptr)
        {
            Engine::Log::Error("CustomerManager - template '" + customerPrefab + "' did not give a customer" +
                               (error.empty() ? "" : ": " + error));
            if (copy != nullptr)
                GetWorld().Destroy(copy);
            return nullptr;
        }
        if (!templateKnown)
        {
            templateKnown = true;
            idsPerCopy = Engine::Object::NextInstanceID() - firstId;
            templatePosition = copy->GetTransform().LocalPosition();
            templateRotation = copy->GetTransform().LocalRotation();
            templateScale = copy->GetTransform().LocalScale();
        }
    }
    Engine::GameObject* copy = &customer->GetGameObject();
    const glm::vec3 at = FreeSpawnPosition();
    copy->GetTransform().SetPositionAndRotation(at, parent.Rotation());
    if (auto* agent = copy->GetComponent<Engine::NavMeshAgent>())
        agent->Warp(at);
    char name[64];
    std::snprintf(name, sizeof name, "Customer %s №%d", TasteName(taste), customerCounter++);
    copy->SetName(name);
    customer->Init(this, sellController.Get(), taste);
    std::erase_if(customers, [](const Entry& entry) { return entry.customer.Get() == nullptr; });
    Entry entry;
    entry.customer = customer;
    entry.exit = Engine::Subscription(customer->OnExit, [this](Customer& exited) { OnCustomerExit(exited); });
    customers.push_back(std::move(entry));
    return customer;
}

void CustomerManager::OnCustomerExit(Customer& exitedCustomer)
{
    // Unsubscribing inside the event is safe: the event holds the running handler.
    std::erase_if(customers, [&exitedCustomer](const Entry& entry) { return entry.customer.Get() == &exitedCustomer; });
    SpawnCustomer(exitedCustomer.TasteRequest());
    // The bought bottle leaves with the customer; a pooled one goes back to its pool first, or it
    // would be switched off with the customer and lost to its pool.
    if (Product* bought = exitedCustomer.HeldProduct())
        PoolObject::Release(bought->GetGameObject());
    leftThisFrame.emplace_back(&exitedCustomer);
}

void CustomerManager::LateUpdate()
{
    if (leftThisFrame.empty())
        return;
    for (const auto& held : leftThisFrame)
        if (Customer* customer = held.Get())
        {
            customer->GetGameObject().SetActive(false);
            idleCustomers.push_back(held);
        }
    leftThisFrame.clear();
}

std::vector<Customer*> CustomerManager::Customers() const
{
    std::vector<Customer*> live;
    live.reserve(customers.size());
    for (const Entry& entry : customers)
        if (Customer* customer = entry.customer.Get())
            live.push_back(customer);
    return live;
}
