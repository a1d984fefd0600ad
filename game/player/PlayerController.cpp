#include "game/player/PlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/CharacterKit.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/flow/LevelContext.h"
#include "game/hud/LevelUI.h"
#include "game/hunting/HunterController.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerHealthController.h"
#include "game/player/PlayerMovementController.h"
#include "game/player/PlayerUI.h"
#include "game/player/StealthController.h"
#include "game/zombies/Zombie.h"

void PlayerController::Reflect(Engine::TypeBuilder<PlayerController>& type)
{
    // Only the wiring and tuning are listed; run-time state such as currentZone and initialized
    // stays out.
    type.Field("movementController", &PlayerController::movementController)
        .Field("healthController", &PlayerController::healthController)
        .Field("hunterController", &PlayerController::hunterController)
        .Field("animationController", &PlayerController::animationController)
        .Field("stealthController", &PlayerController::stealthController)
        .Field("playerUI", &PlayerController::playerUI)
        .Field("zoneSwitchTrigger", &PlayerController::zoneSwitchTrigger)
        .Field("mainRB", &PlayerController::mainRB)
        .Field("recoilForce", &PlayerController::recoilForce)
        .Field("zombieStack", &PlayerController::zombieStack)
        .Field("productStack", &PlayerController::productStack);
}

// These accessors give null when the reference is unset, so callers must test the result.
PlayerMovementController* PlayerController::MovementController() const { return movementController.Get(); }
PlayerHealthController* PlayerController::HealthController() const { return healthController.Get(); }
PlayerAnimationController* PlayerController::AnimationController() const { return animationController.Get(); }
// Inside the class this method's name hides the type of the same name, which is why the bodies
// write ::HunterController; the same goes for StealthController and PlayerUI.
HunterController* PlayerController::HunterController() const { return hunterController.Get(); }
StealthController* PlayerController::StealthController() const { return stealthController.Get(); }
PlayerUI* PlayerController::PlayerUI() const { return playerUI.Get(); }

// A character without a stealth controller counts as never hidden.
bool PlayerController::IsHiddenInGrass() const
{
    ::StealthController* stealth = stealthController.Get();
    return stealth != nullptr && stealth->IsHidden();
}

// The event belongs to the stealth controller, so the pointer is null without one and must not be
// kept beyond that controller's life.
Engine::Event<bool>* PlayerController::GrassEvent()
{
    ::StealthController* stealth = stealthController.Get();
    return stealth != nullptr ? &stealth->OnGrass : nullptr;
}

void PlayerController::Start()
{
    // Without a level hub (a bare test scene) the character starts itself before its first frame.
    if (!initialized && !LevelContext::HasHub(GetWorld()))
        Init();
}

void PlayerController::Init(::ZombieManager* zombies)
{
    if (initialized)
        return;
    initialized = true;
    dropped.reserve(16);
    ::HunterController* hunter = hunterController.Get();
    if (PlayerMovementController* movement = movementController.Get())
    {
        Engine::Ref<::HunterController> dragging(hunter);
        movement->Init(animationController.Get(),
                       [dragging]
                       {
                           ::HunterController* live = dragging.Get();
                           return live != nullptr ? live->CarriedZombiesAmount() : 0;
                       });
    }
    ::PlayerUI* panel = playerUI.Get();
    if (hunter != nullptr)
    {
        hunter->Init(zombies, panel != nullptr ? panel->HunterUI() : nullptr);
        Engine::Ref<PlayerController> self(this);
        hunter->SetHeldZombies(
            [self]
            {
                PlayerController* live = self.Get();
                return live != nullptr ? live->zombieStack.Count() : 0;
            });
    }
    if (::StealthController* stealth = stealthController.Get())
        stealth->Init(animationController.Get());
    PlayerHealthController* health = healthController.Get();
    if (health != nullptr)
    {
        // A character built from the kit blinks its torso.
        if (!health->HasImmortalityRenderer())
            if (Engine::Transform* spine = Engine::CharacterKit::FindBone(GetGameObject(), "Spine"))
                health->SetImmortalityRenderer(spine->GetGameObject().GetComponentInChildren<Engine::MeshRenderer>());
        health->Init(panel != nullptr ? panel->HealthUI() : nullptr);
        subscriptions.emplace_back(health->OnDeath, [this] { OnDeath(); });
        subscriptions.emplace_back(health->OnRespawn, [this] { OnSpawn(); });
    }
    subscriptions.emplace_back(zombieStack.OnStackChanged, [this] { CheckHands(); });
    subscriptions.emplace_back(productStack.OnStackChanged, [this] { CheckHands(); });
    if (Trigger* trigger = zoneSwitchTrigger.Get())
        subscriptions.emplace_back(trigger->OnTriggerEnterE, [this](Engine::Collider& other) { OnZoneTriggerEnter(other); });
    if (hunter != nullptr)
        subscriptions.emplace_back(hunter->OnShot, [this](glm::vec3 direction) { OnShot(direction); });
    if (PlayerAnimationController* animation = animationController.Get())
        animation->TurnDustTrail(false);
    CheckHands();
}

// The handlers capture this, so they must be gone before the component is.
void PlayerController::OnDestroy() { subscriptions.clear(); }

void PlayerController::TakeDamage(int dmg)
{
    // A fatal bite runs the whole of OnDeath inside this call, so PlayDamage below comes after
    // PlayDeath.
    if (PlayerHealthController* health = healthController.Get())
        health->TakeDamage(dmg);
    if (PlayerAnimationController* animation = animationController.Get())
        animation->PlayDamage();
}

void PlayerController::CheckHands()
{
    // Events mark changes only: going from one carried item to two raises nothing, while losing
    // the last one raises OnHandsEmpty.
    const bool empty = zombieStack.IsEmpty() && productStack.IsEmpty();
    if (empty != isEmptyHands)
    {
        if (empty)
            OnHandsEmpty.Invoke();
        else
            OnHandsNotEmpty.Invoke();
    }
    // Stored after the event, so a listener that reads IsEmptyHands during the call still gets the
    // previous value.
    isEmptyHands = empty;
}

// The flattened direction is not normalized again, so a steep shot kicks less: with recoilForce
// 50, (0, -0.6, 0.8) gives a push of (0, 0, -40), a level (0, 0, 1) gives (0, 0, -50).
void PlayerController::OnShot(glm::vec3 direction)
{
    if (PlayerAnimationController* animation = animationController.Get())
        animation->PlayShot();
    // Along the ground: the character has no gravity to bring it back down from a shot fired
    // at a body lying lower or higher.
    direction.y = 0.0f;
    // The steering sets the body's velocity every physics step, so the kick goes through it.
    if (PlayerMovementController* movement = movementController.Get())
        movement->AddVelocityChange(-direction * recoilForce);
    else if (Engine::Rigidbody* body = mainRB.Get())
        body->AddForce(-direction * recoilForce, Engine::ForceMode::VelocityChange);
}

void PlayerController::OnZoneTriggerEnter(Engine::Collider& other)
{
    const Engine::GameObject& border = other.GetGameObject();
    if (border.CompareTag("HuntZone"))
    {
        // Touching the border of the current zone again must not reload, heal or notify a second
        // time.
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
    // Raised after the zone handler, so listeners find the hunter, the animation and CurrentZone
    // already switched.
    OnZoneChanged.Invoke(currentZone);
}

void PlayerController::OnHuntZone()
{
    ::HunterController* hunter = hunterController.Get();
    if (hunter != nullptr)
        hunter->Reload();
    // Set before SwitchZone, so code reached from there that asks for CurrentZone gets the new
    // zone.
    currentZone = Zone::Hunt;
    if (hunter != nullptr)
        hunter->SwitchZone(true);
    if (PlayerAnimationController* animation = animationController.Get())
    {
        animation->TurnHoldWeapon(true);
        animation->TurnDustTrail(true);
    }
    if (PlayerHealthController* health = healthController.Get())
        health->ShowUI();
}

// Runs on crossing the cafe border and also from OnDeath, which takes the catch out beforehand so
// that lost zombies don't end up on the stack.
void PlayerController::OnCafeZone()
{
    currentZone = Zone::Cafe;
    ::HunterController* hunter = hunterController.Get();
    if (hunter != nullptr)
        hunter->SwitchZone(false);
    if (PlayerAnimationController* animation = animationController.Get())
    {
        animation->TurnHoldWeapon(false);
        animation->TurnDustTrail(false);
    }
    if (PlayerHealthController* health = healthController.Get())
    {
        // The heal comes first: the bar fills over fillDuration and HideUI waits that same time,
        // so the player sees it fill before it goes.
        health->FullHeal();
        health->HideUI();
    }
    if (hunter == nullptr)
        return;
    // The catch moves from the hunter to the character's back; dropped is only a scratch buffer of
    // raw pointers and is emptied again before returning.
    hunter->DropZombiesInto(dropped);
    for (Zombie* zombie : dropped)
    {
        zombie->Stack();
        zombieStack.AddItem(zombie);
        // Called for each zombie, so every one gives its own light tap; repeating the hold pose
        // does no harm as it is switched on each time.
        OnPickUpItem(zombieStack);
    }
    dropped.clear();
}

// Both parameters are taken by value because the coroutine outlives the call, and its frame then
// owns them. Being static, it touches nothing of the player after the wait.
Engine::Routine PlayerController::DestroyLater(std::vector<Engine::Ref<Zombie>> zombies, float delay)
{
    co_await Engine::WaitSeconds{delay};
    // Each Ref is resolved only now, so a zombie that went away during the delay is skipped.
    for (const auto& held : zombies)
        if (Zombie* zombie = held.Get())
            zombie->GetWorld().Destroy(&zombie->GetGameObject());
}

// Reached from PlayerHealthController::Die through its OnDeath event, when the character already
// counts as dead. Input stays off until OnSpawn turns it on again.
void PlayerController::OnDeath()
{
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->TurnInput(false);
    // The catch is lost: it lies where it fell and goes after the respawn delay.
    if (::HunterController* hunter = hunterController.Get())
    {
        hunter->DropZombiesInto(dropped);
        // The Refs are built before the buffer is cleared, and the buffer must be clear before
        // OnCafeZone below fills it again.
        std::vector<Engine::Ref<Zombie>> lost(dropped.begin(), dropped.end());
        dropped.clear();
        if (!lost.empty())
        {
            PlayerHealthController* health = healthController.Get();
            // The bodies lie for as long as the revival takes, 3 seconds by default; without a
            // health controller the delay is 0.
            StartRoutine(DestroyLater(std::move(lost), health != nullptr ? health->RespawnDuration() : 0.0f));
        }
    }
    if (PlayerAnimationController* animation = animationController.Get())
        animation->PlayDeath();
    // Back in the base without a zone event: the border was not crossed.
    OnCafeZone();
}

// Runs from the health controller's Revive, after the move to the respawn point but before IsAlive
// turns true.
void PlayerController::OnSpawn()
{
    if (PlayerAnimationController* animation = animationController.Get())
        animation->OnRespawn();
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->TurnInput(true);
    // OnCafeZone healed the points at death, but Die then drew the bar at zero; this call is what
    // fills the bar again.
    if (PlayerHealthController* health = healthController.Get())
        health->FullHeal();
}
