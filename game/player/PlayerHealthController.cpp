/*
 * Runs the cycle of being hurt, invulnerable, dead and revived, and keeps the health bar and the
 * body's material in step with it. TakeDamage leads either to Immortality, which blinks and blocks
 * further bites, or to Die, which notifies listeners and starts Revive. Init must come first, as
 * it resets the state and records the material to return to. Timed parts are coroutines.
 */
#include "game/player/PlayerHealthController.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/services/Taptic.h"

void PlayerHealthController::Reflect(Engine::TypeBuilder<PlayerHealthController>& type)
{
    type.Field("maxHealth", &PlayerHealthController::maxHealth)
        .Field("immortalDuration", &PlayerHealthController::immortalDuration)
        .Field("blinksAmount", &PlayerHealthController::blinksAmount)
        .Field("immortalityRenderer", &PlayerHealthController::immortalityRenderer)
        .Field("immortalMaterial", &PlayerHealthController::immortalMaterial)
        .Field("deathMaterial", &PlayerHealthController::deathMaterial)
        .Field("respawnDelay", &PlayerHealthController::respawnDelay)
        .Field("respawnPoint", &PlayerHealthController::respawnPoint)
        .Field("fillDuration", &PlayerHealthController::fillDuration)
        .Field("drainDuration", &PlayerHealthController::drainDuration);
}

void PlayerHealthController::Init(HealthUI* ui)
{
    healthUI = ui;
    if (ui != nullptr)
        ui->HideBarInstant();
    isImmortal = false;
    isAlive = true;
    currentHealth = maxHealth;
    // Init must run while the body wears its usual material, since whatever is on it now is what
    // later gets restored.
    if (Engine::MeshRenderer* renderer = immortalityRenderer.Get())
        defaultMaterial = renderer->SharedMaterial();
    if (HealthUI* bar = healthUI.Get())
        bar->SetProgress(HealthProgress(), 0.0f);
}

void PlayerHealthController::TakeDamage(int amount)
{
    // Bites during the blinking or after death cost nothing, not even a vibration.
    if (isImmortal || !isAlive)
        return;
    Taptic::Medium();
    currentHealth -= amount;
    if (HealthUI* bar = healthUI.Get())
        bar->SetProgress(HealthProgress(), drainDuration);
    // With 3 points and bites of 1, the bar goes to 2/3, then 1/3, and the third bite ends here
    // with no invulnerable spell.
    if (currentHealth <= 0)
    {
        Die();
        return;
    }
    if (!GetWorld().Routines().IsRunning(immortalCoroutine))
        immortalCoroutine = StartRoutine(Immortality());
}

void PlayerHealthController::KillBlink()
{
    if (blinkSequence)
        blinkSequence->Kill(true);
    blinkSequence.reset();
}

Engine::Routine PlayerHealthController::Immortality()
{
    isImmortal = true;
    KillBlink();
    blinkSequence = Engine::Tweens::CreateSequence();
    blinkSequence->SetTarget(this);
    // By default 3 seconds over 20 blinks gives a toggle every 0.15 seconds; with no blinks the
    // division is avoided.
    const float step = blinksAmount > 0 ? immortalDuration / static_cast<float>(blinksAmount) : immortalDuration;
    // Shared, because every appended callback has its own copy of the lambda yet must flip the
    // same flag.
    auto toggled = std::make_shared<bool>(false);
    Engine::Ref<Engine::MeshRenderer> renderer = immortalityRenderer;
    std::shared_ptr<Engine::Material> normal = defaultMaterial;
    std::shared_ptr<Engine::Material> blink = immortalMaterial ? immortalMaterial->Shared() : nullptr;
    for (int i = 0; i < blinksAmount; ++i)
    {
        blinkSequence->AppendInterval(step);
        blinkSequence->AppendCallback(
            [renderer, toggled, normal, blink]
            {
                *toggled = !*toggled;
                if (Engine::MeshRenderer* live = renderer.Get())
                    live->SetSharedMaterial(*toggled && blink ? blink : normal);
            });
    }
    // Killed or complete, the body looks normal again.
    blinkSequence->OnKill(
        [renderer, normal]
        {
            if (Engine::MeshRenderer* live = renderer.Get(); live != nullptr && normal)
                live->SetSharedMaterial(normal);
        });
    // Invulnerability is timed here and not by the blink sequence, so it lasts just as long with
    // no blinks at all.
    co_await Engine::WaitSeconds{immortalDuration};
    immortalCoroutine = {};
    isImmortal = false;
}

void PlayerHealthController::Die()
{
    if (GetWorld().Routines().IsRunning(immortalCoroutine))
    {
        // A stopped routine never reaches its last lines, so the handle and flag are reset by
        // hand.
        StopRoutine(immortalCoroutine);
        immortalCoroutine = {};
        isImmortal = false;
    }
    // Must precede the death material: ending the blink puts the normal material back and would
    // paint over it.
    KillBlink();
    isAlive = false;
    Taptic::Failure();
    if (Engine::MeshRenderer* renderer = immortalityRenderer.Get(); renderer != nullptr && deathMaterial)
        renderer->SetSharedMaterial(deathMaterial->Shared());
    // Listeners may heal, as the player does on returning to the cafe, so the bar is set to zero
    // only afterwards.
    OnDeath.Invoke();
    if (HealthUI* bar = healthUI.Get())
        bar->SetProgress(0.0f, drainDuration);
    StartRoutine(Revive());
}

Engine::Routine PlayerHealthController::Revive()
{
    co_await Engine::WaitSeconds{respawnDelay};
    KillBlink();
    // Moved before the event, so listeners already find the character at the respawn point.
    if (Engine::GameObject* point = respawnPoint.Get())
        GetTransform().SetPosition(point->GetTransform().Position());
    OnRespawn.Invoke();
    isAlive = true;
    currentHealth = maxHealth;
    if (Engine::MeshRenderer* renderer = immortalityRenderer.Get(); renderer != nullptr && defaultMaterial)
        renderer->SetSharedMaterial(defaultMaterial);
}

void PlayerHealthController::Heal(int amount)
{
    // Extra healing is cut off: 2 points plus 3 with a maximum of 3 gives 3. It never changes
    // isAlive, so it can't revive.
    currentHealth = std::clamp(currentHealth + amount, 0, maxHealth);
    if (HealthUI* bar = healthUI.Get())
        bar->SetProgress(HealthProgress(), fillDuration);
}

void PlayerHealthController::ShowUI()
{
    // Cancels a pending hide; otherwise leaving the base soon after entering it would make the bar
    // vanish during the hunt.
    StopRoutine(delayedUICoroutine);
    delayedUICoroutine = {};
    if (HealthUI* bar = healthUI.Get())
        bar->ShowBar();
}

void PlayerHealthController::HideUI() { delayedUICoroutine = StartRoutine(DelayedHide()); }

Engine::Routine PlayerHealthController::DelayedHide()
{
    co_await Engine::WaitSeconds{fillDuration};
    if (HealthUI* bar = healthUI.Get())
        bar->HideBar();
}
