#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/production/IHuntersDropOff.h"
#include "game/workers/AssistantHireManager.h"

#include <utility>
#include <vector>

class Collector;
class HunterAssistant;
class ZombieManager;

// Sells the level's hunter assistant on its pay pad, remembers the hire and any partial payment,
// and tells the collector which assistant reached its pad.
class HunterAssistantManager : public AssistantHireManager, public IHuntersDropOff
{
public:
    HunterAssistantManager() : AssistantHireManager(1000) {}

    void Init(::ZombieManager* zombies, ::Collector* dropOff);
    // The assistant registered under that collider, or null.
    HunterAssistant* GetHunter(const Engine::Collider* col) const;
    bool DropZombies(Engine::Collider& col, std::vector<Zombie*>& out) override;

    HunterAssistant* Hunter() const { return hunter.Get(); }

    static void Reflect(Engine::TypeBuilder<HunterAssistantManager>& type);

protected:
    StoredValue<int>* RemainingPrice() const override;
    void OnAssistantHired() override;

private:
    void Load();

    Engine::Ref<HunterAssistant> hunter;
    std::vector<std::pair<Engine::Ref<Engine::Collider>, Engine::Ref<HunterAssistant>>> huntersDictionary;
    Engine::Ref<::ZombieManager> zombieManager;
    Engine::Ref<::Collector> collector;
};
