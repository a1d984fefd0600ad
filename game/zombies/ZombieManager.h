#pragma once

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/types/Taste.h"
#include "game/core/units/IPlayerUnit.h"

#include <glm/glm.hpp>

#include <string>
#include <utility>
#include <vector>

class TasteDataProvider;
class Zombie;
class ZoneBounds;

// Fills the hunt zone when the level starts and keeps every taste's population constant: a
// caught zombie is replaced at once by a new one of the same taste.
class ZombieManager : public ImprovedBehaviour
{
public:
    // levelPlayer: the character the zombies chase; tastes: the level's taste catalogue.
    void Init(IPlayerUnit* levelPlayer, ::TasteDataProvider* tastes);
    void OnDestroy() override;

    Zombie* GetZombie(const Engine::Collider* collider) const;
    std::vector<Zombie*> GetZombies(const std::vector<Engine::Collider*>& colliders) const;
    // The live zombie no stronger than maxLevel nearest to point; the first met wins a tie.
    Zombie* GetClosestZombie(glm::vec3 point, int maxLevel) const;
    Zombie* SpawnZombie(Taste taste);
    // Raised just before and just after SpawnZombie builds a zombie from its template (the
    // second with the zombie, or null when none came), so a measure can tell the zombie's own
    // building apart from the rest of a frame. Zombies are built anew, never reused.
    Engine::Event<> OnZombieBuilding;
    Engine::Event<Zombie*> OnZombieBuilt;
    void OnZombieDeath(Zombie& zombie);

    // The character the zombies chase and bite (none in a level without one).
    IPlayerUnit* Player() const { return player.Get(); }
    ::TasteDataProvider* Tastes() const;
    // Live zombies in registration order.
    std::vector<Zombie*> Zombies() const;
    int ZombieCounter() const { return zombieCounter; }

    static void Reflect(Engine::TypeBuilder<ZombieManager>& type);

private:
    Zombie* BuildZombie(Taste taste);

    struct Entry
    {
        Engine::Ref<Engine::Collider> Key;
        Engine::Ref<Zombie> Value;
        Engine::Subscription Death;
    };

    // Templates are prefab files; the index is the taste's level.
    std::vector<std::string> zombiePrefabs;
    std::string giantZombiePrefab;
    int greenZombiesAmount = 6;
    int blueZombiesAmount = 4;
    int yellowZombiesAmount = 2;
    std::vector<Engine::Ref<ZoneBounds>> levelZones;
    Engine::Ref<ZoneBounds> giantZone;
    Engine::Ref<Engine::GameObject> zombieContainer;
    int zombieCounter = 0;
    // Registration order matters for ties, and a replacement takes its predecessor's place.
    std::vector<Entry> activeZombies;
    int freeSlot = -1;
    IPlayerUnit::Handle player;
    Engine::Ref<::TasteDataProvider> tasteDataProvider;
};
