#include "game/zombies/ZombieManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/SceneManager.h"
#include "game/zombies/TasteDataProvider.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZoneBounds.h"

#include <limits>

void ZombieManager::Reflect(Engine::TypeBuilder<ZombieManager>& type)
{
    type.Field("zombiePrefabs", &ZombieManager::zombiePrefabs)
        .Field("giantZombiePrefab", &ZombieManager::giantZombiePrefab)
        .Field("greenZombiesAmount", &ZombieManager::greenZombiesAmount)
        .Field("blueZombiesAmount", &ZombieManager::blueZombiesAmount)
        .Field("yellowZombiesAmount", &ZombieManager::yellowZombiesAmount)
        .Field("levelZones", &ZombieManager::levelZones)
        .Field("giantZone", &ZombieManager::giantZone)
        .Field("zombieContainer", &ZombieManager::zombieContainer);
}

void ZombieManager::Init(IPlayerUnit* levelPlayer, ::TasteDataProvider* tastes)
{
    player = IPlayerUnit::Handle(levelPlayer);
    tasteDataProvider = Engine::Ref<::TasteDataProvider>(tastes);
    for (int i = 0; i < greenZombiesAmount; ++i)
        SpawnZombie(Taste::Green);
    for (int i = 0; i < blueZombiesAmount; ++i)
        SpawnZombie(Taste::Blue);
    for (int i = 0; i < yellowZombiesAmount; ++i)
        SpawnZombie(Taste::Yellow);
    SpawnZombie(Taste::Giant);
}

// Drops the death subscriptions along with the entries.
void ZombieManager::OnDestroy() { activeZombies.clear(); }

::TasteDataProvider* ZombieManager::Tastes() const { return tasteDataProvider.Get(); }

Zombie* ZombieManager::SpawnZombie(Taste taste)
{
    OnZombieBuilding.Invoke();
    Zombie* zombie = BuildZombie(taste);
    OnZombieBuilt.Invoke(zombie);
    return zombie;
}

Zombie* ZombieManager::BuildZombie(Taste taste)
{
    int level = -1;
    if (taste != Taste::Giant)
    {
        ::TasteDataProvider* tastes = Tastes();
        level = tastes != nullptr ? tastes->GetLevel(taste) : -1;
        if (level < 0 || level >= static_cast<int>(levelZones.size()) || level >= static_cast<int>(zombiePrefabs.size()))
        {
            Engine::Log::Error(std::string("ZombieManager - no zone or template for taste ") + TasteName(taste) +
                               " (its level in the taste catalogue is " + std::to_string(level) + ")");
            return nullptr;
        }
    }
    ZoneBounds* zone = taste == Taste::Giant ? giantZone.Get() : levelZones[static_cast<size_t>(level)].Get();
    const std::string& prefab = taste == Taste::Giant ? giantZombiePrefab : zombiePrefabs[static_cast<size_t>(level)];
    if (zone == nullptr || prefab.empty())
    {
        Engine::Log::Error(std::string("ZombieManager - the zone or template of taste ") + TasteName(taste) + " is not set");
        return nullptr;
    }
    glm::vec3 position;
    if (!zone->GetPointOutOfView(position))
        position = zone->GeneratePoint();

    auto* scenes = GetWorld().GetService<Engine::SceneManager>();
    Engine::GameObject* container = zombieContainer.Get();
    Engine::Transform* parent = container != nullptr ? &container->GetTransform() : nullptr;
    Engine::GameObject* copy = scenes != nullptr ? scenes->Instantiate(prefab, parent) : nullptr;
    Zombie* zombie = copy != nullptr ? copy->GetComponent<Zombie>() : nullptr;
    if (zombie == nullptr)
    {
        Engine::Log::Error("ZombieManager - template " + prefab + " did not give a zombie");
        if (copy != nullptr)
            GetWorld().Destroy(copy);
        return nullptr;
    }
    copy->GetTransform().SetPositionAndRotation(position, glm::quat(1, 0, 0, 0));
    if (auto* agent = copy->GetComponent<Engine::NavMeshAgent>())
        agent->Warp(position);
    copy->SetName("Zombie №" + std::to_string(zombieCounter));
    ++zombieCounter;
    zombie->Init(this, taste, zone);
    Entry entry;
    entry.Key = Engine::Ref<Engine::Collider>(zombie->Collider());
    entry.Value = Engine::Ref<Zombie>(zombie);
    entry.Death = Engine::Subscription(zombie->OnDeath, [this](Zombie& dead) { OnZombieDeath(dead); });
    // Like a freed table slot, a replacement takes the place of the zombie it replaces.
    if (freeSlot >= 0 && freeSlot <= static_cast<int>(activeZombies.size()))
        activeZombies.insert(activeZombies.begin() + freeSlot, std::move(entry));
    else
        activeZombies.push_back(std::move(entry));
    freeSlot = -1;
    return zombie;
}

// With A, B and C listed, B's death sets freeSlot to 1 and leaves A and C; its replacement D goes
// in at 1, giving A, D, C.
void ZombieManager::OnZombieDeath(Zombie& zombie)
{
    for (auto it = activeZombies.begin(); it != activeZombies.end(); ++it)
    {
        if (it->Value.Get() != &zombie)
            continue;
        freeSlot = static_cast<int>(it - activeZombies.begin());
        activeZombies.erase(it);
        // Erasing invalidates the iterator, so the loop must end here.
        break;
    }
    SpawnZombie(zombie.ZombieTaste());
    // Needed when SpawnZombie gave up early and left the slot set; otherwise a later, unrelated
    // spawn would be put there.
    freeSlot = -1;
}

// Null for a null collider, for one that belongs to no listed zombie, or for an entry whose zombie
// is gone.
Zombie* ZombieManager::GetZombie(const Engine::Collider* collider) const
{
    if (collider == nullptr)
        return nullptr;
    for (const Entry& entry : activeZombies)
        if (entry.Key.Get() == collider)
            return entry.Value.Get();
    return nullptr;
}

// Misses stay in the result as null, so result i always belongs to collider i and callers must
// check each one.
std::vector<Zombie*> ZombieManager::GetZombies(const std::vector<Engine::Collider*>& colliders) const
{
    std::vector<Zombie*> zombies;
    zombies.reserve(colliders.size());
    for (Engine::Collider* collider : colliders)
        zombies.push_back(GetZombie(collider));
    return zombies;
}

// maxLevel is inclusive, and null comes back when no zombie qualifies.
Zombie* ZombieManager::GetClosestZombie(glm::vec3 point, int maxLevel) const
{
    Zombie* closest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (const Entry& entry : activeZombies)
    {
        Zombie* zombie = entry.Value.Get();
        if (zombie == nullptr || zombie->Level() > maxLevel)
            continue;
        glm::vec3 offset = zombie->GetTransform().Position() - point;
        // Squared distances order the same way as real ones: offsets of 3 and 4 units compare as 9
        // and 16. On a tie the earlier entry stays.
        float distance = glm::dot(offset, offset);
        if (distance < best)
        {
            best = distance;
            closest = zombie;
        }
    }
    return closest;
}

// Unlike GetZombies, this leaves out entries whose zombie is gone, so the result holds no nulls
// but may be shorter than the list.
std::vector<Zombie*> ZombieManager::Zombies() const
{
    std::vector<Zombie*> zombies;
    for (const Entry& entry : activeZombies)
        if (Zombie* zombie = entry.Value.Get())
            zombies.push_back(zombie);
    return zombies;
}
