#include "game/player/PlayerController.h"

#include "game/core/flow/SceneController.h"

#include "engine/core/GameObject.h"
#include "engine/render/CharacterKit.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerHealthController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerUI.h"
#include "game/player/StealthController.h"
#include "game/tutorial/hud/LevelUI.h"

void PlayerController::Reflect(Engine::TypeBuilder<PlayerController>& type)
{
    type.Field("movementController", &PlayerController::movementController)
        .Field("healthController", &PlayerController::healthController)
        .Field("animationController", &PlayerController::animationController)
        .Field("stealthController", &PlayerController::stealthController)
        .Field("playerUI", &PlayerController::playerUI)
        .Field("zoneSwitchTrigger", &PlayerController::zoneSwitchTrigger)
        .Field("mainRB", &PlayerController::mainRB)
        .Field("recoilForce", &PlayerController::recoilForce);
}

PlayerMovementController* PlayerController::MovementController() const { return movementController.Get(); }
PlayerHealthController* PlayerController::HealthController() const { return healthController.Get(); }
PlayerAnimationController* PlayerController::AnimationController() const { return animationController.Get(); }
StealthController* PlayerController::StealthController() const { return stealthController.Get(); }
PlayerUI* PlayerController::PlayerUI() const { return playerUI.Get(); }

void PlayerController::Start()
{
    // Without a level hub (a bare test scene) the character starts itself before its first frame.
    if (!initialized && SceneController::InstanceOrNull() == nullptr)
        Init();
}

void PlayerController::Init(SceneController* sceneController)
{
    (void)sceneController;  // the hunter joins through it
    if (initialized)
        return;
    initialized = true;
    if (PlayerMovementController* movement = movementController.Get())
        movement->Init(animationController.Get());
    if (::StealthController* stealth = stealthController.Get())
        stealth->Init(animationController.Get());
    PlayerHealthController* health = healthController.Get();
    if (health != nullptr)
    {
        // A character built from the kit blinks its torso.
        if (!health->HasImmortalityRenderer())
            if (Engine::Transform* spine = Engine::CharacterKit::FindBone(GetGameObject(), "Spine"))
                health->SetImmortalityRenderer(spine->GetGameObject().GetComponentInChildren<Engine::MeshRenderer>());
        ::PlayerUI* panel = playerUI.Get();
        health->Init(panel != nullptr ? panel->HealthUI() : nullptr);
        deathSubscription = health->OnDeath.Subscribe([this] { OnDeath(); });
        spawnSubscription = health->OnRespawn.Subscribe([this] { OnSpawn(); });
    }
    if (Trigger* trigger = zoneSwitchTrigger.Get())
        zoneSubscription = trigger->OnTriggerEnterE.Subscribe([this](Engine::Collider& other) { OnZoneTriggerEnter(other); });
    if (PlayerAnimationController* animation = animationController.Get())
        animation->TurnDustTrail(false);
    CheckHands();
}

void PlayerController::Unsubscribe()
{
    if (PlayerHealthController* health = healthController.Get())
    {
        health->OnDeath.Unsubscribe(deathSubscription);
        health->OnRespawn.Unsubscribe(spawnSubscription);
    }
    if (Trigger* trigger = zoneSwitchTrigger.Get())
        trigger->OnTriggerEnterE.Unsubscribe(zoneSubscription);
    deathSubscription = spawnSubscription = zoneSubscription = 0;
}

void PlayerController::OnDestroy()
{
    Unsubscribe();
}

void PlayerController::TakeDamage(int dmg)
{
    if (PlayerHealthController* health = healthController.Get())
        health->TakeDamage(dmg);
    if (PlayerAnimationController* animation = animationController.Get())
        animation->PlayDamage();
}

void PlayerController::CheckHands()
{
    // Nothing is carried until the stacks join with hunting; the first check reports empty hands.
    const bool empty = true;
    if (empty != isEmptyHands)
    {
        if (empty)
            OnHandsEmpty.Invoke();
        else
            OnHandsNotEmpty.Invoke();
    }
    isEmptyHands = empty;
}

void PlayerController::OnShot(glm::vec3 direction)
{
    if (PlayerAnimationController* animation = animationController.Get())
        animation->PlayShot();
    if (Engine::Rigidbody* body = mainRB.Get())
        body->AddForce(-direction * recoilForce, Engine::ForceMode::VelocityChange);
}

void PlayerController::OnZoneTriggerEnter(Engine::Collider& other)
{
    const Engine::GameObject& border = other.GetGameObject();
    if (border.CompareTag("HuntZone"))
    {
        if (currentZone == Zone::Hunt)
            return;
        OnHuntZone();
    }
    else if (border.CompareTag("CafeZone"))
    {
        if (currentZone == Zone::Cafe)
            return;
        OnCafeZone();
    }
    OnZoneChanged.Invoke(currentZone);
}

void PlayerController::OnHuntZone()
{
    currentZone = Zone::Hunt;
    if (PlayerAnimationController* animation = animationController.Get())
    {
        animation->TurnHoldWeapon(true);
        animation->TurnDustTrail(true);
    }
    if (PlayerHealthController* health = healthController.Get())
        health->ShowUI();
}

void PlayerController::OnCafeZone()
{
    currentZone = Zone::Cafe;
    if (PlayerAnimationController* animation = animationController.Get())
    {
        animation->TurnHoldWeapon(false);
        animation->TurnDustTrail(false);
    }
    if (PlayerHealthController* health = healthController.Get())
    {
        health->FullHeal();
        health->HideUI();
    }
}

void PlayerController::OnDeath()
{
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->TurnInput(false);
    if (PlayerAnimationController* animation = animationController.Get())
        animation->PlayDeath();
    // Back in the base without a zone event: the border was not crossed.
    OnCafeZone();
}

void PlayerController::OnSpawn()
{
    if (PlayerAnimationController* animation = animationController.Get())
        animation->OnRespawn();
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->TurnInput(true);
    if (PlayerHealthController* health = healthController.Get())
        health->FullHeal();
}
