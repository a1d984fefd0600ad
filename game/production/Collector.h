#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/triggers/Trigger.h"
#include "game/core/types/Taste.h"

#include <glm/glm.hpp>

#include <array>
#include <deque>
#include <span>
#include <vector>

class CollectorAnimator;
class Extractor;
class IHuntersDropOff;
class PlayerController;
class ExtractorsController;
class Zombie;

// The base's drop-off: carried zombies are released on its pads, fall in through a two-leaf door
// (open while anything waits and the player is off the door), queue by taste and are fed one by
// one to the machine of their taste while it has room.
class Collector : public ImprovedBehaviour
{
public:
    static constexpr int TasteCount = 4;

    // Raised after every drop, empty ones included.
    Engine::Event<> OnZombieAdded;

    void Init(PlayerController* levelPlayer, ExtractorsController* machines);
    void OnDestroy() override;
    // Where hunter assistants hand in their catch; set by whoever owns the assistants.
    void SetHuntersManager(IHuntersDropOff* hunters) { huntersManager = hunters; }

    void OnPlayerEnter(Engine::Collider& col);
    void OnPlayerExit(Engine::Collider& col);
    void OnPlayerInteract(Engine::Collider& col);
    void OnAssistantInteract(Engine::Collider& col);
    void DropZombies(std::span<Zombie* const> zombies);
    void OnDoorOpened();
    void TryDistributeZombie(Taste taste);
    void OnExtractorProduced(Extractor& extractor);
    void CheckDoor();

    bool IsZombiesOutside() const { return !zombiesOutside.empty(); }
    bool IsZombiesInside() const;
    int ZombiesOutside() const { return static_cast<int>(zombiesOutside.size()); }
    int ZombiesInside(Taste taste) const { return static_cast<int>(zombiesInside[Index(taste)].size()); }
    bool IsFeeding(Taste taste) const;
    // Dropped and not yet fed to a machine: outside and inside together.
    int ZombiesWaiting() const;
    glm::vec3 AssistantComePoint() const;
    ::CollectorAnimator* Animator() const { return collectorAnimator.Get(); }

    static void Reflect(Engine::TypeBuilder<Collector>& type);

private:
    static size_t Index(Taste taste) { return static_cast<size_t>(taste); }
    Engine::Routine DistributionCoroutineZombie(Taste taste);
    // The zombies outside fall in once the door has had time to open.
    Engine::Routine FallInAfter(float seconds);
    // Takes what was refused for want of room, once a zombie has gone on to a machine.
    void TakeRefusedDrops();

    Engine::Ref<Trigger> playerPassTrigger;
    Engine::Ref<Trigger> playerInteractTrigger;
    Engine::Ref<Trigger> assistantInteractTrigger;
    Engine::Ref<Engine::GameObject> assistantComePoint;
    float fallDownDuration = 1.0f;
    float distributionInterval = 1.0f;
    // A drop beyond this many waiting zombies stays with whoever carries it until there is room:
    // every waiting zombie is a body the physics keeps moving.
    int maxWaitingZombies = 24;
    Engine::Ref<::CollectorAnimator> collectorAnimator;

    PlayerController* player = nullptr;
    IHuntersDropOff* huntersManager = nullptr;
    std::array<Engine::Ref<Extractor>, TasteCount> extractorsDictionary;
    std::vector<Engine::Ref<Zombie>> zombiesOutside;
    std::array<std::deque<Engine::Ref<Zombie>>, TasteCount> zombiesInside;
    std::array<Engine::RoutineHandle, TasteCount> distributionCoroutines;
    bool isPlayEntered = false;
    bool playerOnPad = false;
    std::vector<Engine::Ref<Engine::Collider>> refusedAssistants;
    std::vector<Zombie*> dropBuffer;

    std::vector<Engine::Subscription> subscriptions;
};
