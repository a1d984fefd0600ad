#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/EaseField.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/triggers/Trigger.h"
#include "game/core/types/Zone.h"
#include "game/core/units/UnitUI.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class PlayerController;

// The two-leaf gate between base and hunt zone: it slides open for an empty-handed player and for
// hunter assistants and closes behind them; while the player carries anything a blocker holds
// them at the gate and a notice says why.
class GateController : public ImprovedBehaviour
{
public:
    void Init(PlayerController* levelPlayer);
    void OnDestroy() override;

    // Counts a passer in or out: the first in opens the gate, the last out closes it.
    void RegisterPasser(bool entered);
    void OpenGate();
    void CloseGate();

    void OnPlayerEnter(Engine::Collider& col);
    void OnPlayerExit(Engine::Collider& col);
    void OnDroneEnter(Engine::Collider& col);
    void OnDroneExit(Engine::Collider& col);
    void OnPlayerEnteredZone(Zone zone);

    int PassersCounter() const { return passersCounter; }
    bool IsOpen() const { return opened; }
    bool BlockerOn() const;

    static void Reflect(Engine::TypeBuilder<GateController>& type);

private:
    void SetBlocker(bool on);
    std::shared_ptr<Engine::Tweener> Slide(Engine::GameObject& door, glm::vec3 to) const;

    Engine::Ref<Trigger> playerTrigger;
    Engine::Ref<Trigger> droneTrigger;
    Engine::Ref<Engine::Collider> playerBlocker;
    Engine::Ref<UnitUI> gateUI;
    Engine::Ref<Engine::ParticleSystem> particle;
    float particleRelativeDelay = 0.5f;
    Engine::Ref<Engine::GameObject> leftDoor;
    Engine::Ref<Engine::GameObject> rightDoor;
    glm::vec3 openLeftPosition{0.0f};
    glm::vec3 openRightPosition{0.0f};
    float openTime = 0.5f;
    Engine::Ease openCloseEase = Engine::Ease::OutBounce;

    glm::vec3 closeLeftPosition{0.0f};
    glm::vec3 closeRightPosition{0.0f};
    PlayerController* player = nullptr;
    int passersCounter = 0;
    bool opened = false;
    std::shared_ptr<Engine::Sequence> doorSequence;
    std::vector<Engine::Subscription> subscriptions;
};
