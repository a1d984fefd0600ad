#include "game/unlocks/GateController.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/player/PlayerController.h"

void GateController::Reflect(Engine::TypeBuilder<GateController>& type)
{
    type.Field("playerTrigger", &GateController::playerTrigger)
        .Field("droneTrigger", &GateController::droneTrigger)
        .Field("playerBlocker", &GateController::playerBlocker)
        .Field("gateUI", &GateController::gateUI)
        .Field("particle", &GateController::particle)
        .Field("particleRelativeDelay", &GateController::particleRelativeDelay)
        .Field("leftDoor", &GateController::leftDoor)
        .Field("rightDoor", &GateController::rightDoor)
        .Field("openLeftPosition", &GateController::openLeftPosition)
        .Field("openRightPosition", &GateController::openRightPosition)
        .Field("openTime", &GateController::openTime)
        .Field("openCloseEase", &GateController::openCloseEase);
}

bool GateController::BlockerOn() const
{
    Engine::Collider* blocker = playerBlocker.Get();
    return blocker != nullptr && blocker->Enabled();
}

void GateController::SetBlocker(bool on)
{
    if (Engine::Collider* blocker = playerBlocker.Get())
        blocker->SetEnabled(on);
}

void GateController::Init(PlayerController* levelPlayer)
{
    subscriptions.clear();
    player = levelPlayer;
    if (UnitUI* notice = gateUI.Get())
        notice->HideInstant();
    if (Engine::GameObject* door = leftDoor.Get())
        closeLeftPosition = door->GetTransform().LocalPosition();
    if (Engine::GameObject* door = rightDoor.Get())
        closeRightPosition = door->GetTransform().LocalPosition();
    if (player != nullptr)
    {
        subscriptions.emplace_back(player->OnHandsEmpty, [this] { SetBlocker(false); });
        subscriptions.emplace_back(player->OnHandsNotEmpty, [this] { SetBlocker(true); });
        subscriptions.emplace_back(player->OnZoneChanged, [this](Zone zone) { OnPlayerEnteredZone(zone); });
        SetBlocker(!player->IsEmptyHands());
    }
    if (Trigger* zone = playerTrigger.Get())
    {
        subscriptions.emplace_back(zone->OnTriggerEnterE, [this](Engine::Collider& col) { OnPlayerEnter(col); });
        subscriptions.emplace_back(zone->OnTriggerExitE, [this](Engine::Collider& col) { OnPlayerExit(col); });
    }
    if (Trigger* zone = droneTrigger.Get())
    {
        subscriptions.emplace_back(zone->OnTriggerEnterE, [this](Engine::Collider& col) { OnDroneEnter(col); });
        subscriptions.emplace_back(zone->OnTriggerExitE, [this](Engine::Collider& col) { OnDroneExit(col); });
    }
}

void GateController::OnDestroy() { subscriptions.clear(); }

void GateController::RegisterPasser(bool entered)
{
    const int before = passersCounter;
    passersCounter += entered ? 1 : -1;
    if (entered && before == 0)
        OpenGate();
    else if (!entered && before == 1)
        CloseGate();
}

void GateController::OnPlayerEnter(Engine::Collider&)
{
    if (player != nullptr && !player->IsEmptyHands())
    {
        if (UnitUI* notice = gateUI.Get())
            notice->Show();
        return;
    }
    RegisterPasser(true);
}

void GateController::OnPlayerExit(Engine::Collider&)
{
    if (player == nullptr || player->IsEmptyHands())
        RegisterPasser(false);
    if (UnitUI* notice = gateUI.Get())
        notice->Hide();
}

void GateController::OnDroneEnter(Engine::Collider&) { RegisterPasser(true); }

void GateController::OnDroneExit(Engine::Collider&) { RegisterPasser(false); }

void GateController::OnPlayerEnteredZone(Zone zone)
{
    // A player who came in empty-handed and left carrying was never counted out at the exit.
    if (zone == Zone::Cafe && player != nullptr && !player->IsEmptyHands())
        RegisterPasser(false);
}

std::shared_ptr<Engine::Tweener> GateController::Slide(Engine::GameObject& door, glm::vec3 to) const
{
    auto slide = Engine::Tweens::LocalMove(door.GetTransform(), to, openTime);
    slide->SetEase(openCloseEase);
    return slide;
}

void GateController::OpenGate()
{
    opened = true;
    if (doorSequence)
        doorSequence->Kill();
    doorSequence = Engine::Tweens::CreateSequence();
    doorSequence->SetTarget(this);
    if (Engine::GameObject* door = leftDoor.Get())
        doorSequence->Join(Slide(*door, openLeftPosition));
    if (Engine::GameObject* door = rightDoor.Get())
        doorSequence->Join(Slide(*door, openRightPosition));
}

void GateController::CloseGate()
{
    opened = false;
    if (doorSequence)
        doorSequence->Kill();
    doorSequence = Engine::Tweens::CreateSequence();
    doorSequence->SetTarget(this);
    if (Engine::GameObject* door = leftDoor.Get())
        doorSequence->Join(Slide(*door, closeLeftPosition));
    if (Engine::GameObject* door = rightDoor.Get())
        doorSequence->Join(Slide(*door, closeRightPosition));
    Engine::Ref<Engine::ParticleSystem> burst = particle;
    doorSequence->InsertCallback(openTime * particleRelativeDelay,
                                 [burst]
                                 {
                                     if (Engine::ParticleSystem* live = burst.Get())
                                         live->Play();
                                 });
}
