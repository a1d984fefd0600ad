#pragma once

#include "engine/core/Event.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/AssetField.h"
#include "engine/tween/Sequence.h"
#include "game/player/HealthUI.h"
#include "game/visuals/MaterialData.h"

#include <memory>

// The character's hit points: bites, a blinking invulnerable spell after each, death, and revival
// at the respawn point after a delay.
class PlayerHealthController : public Engine::Component
{
public:
    Engine::Event<> OnDeath;
    Engine::Event<> OnRespawn;

    // The player hands over its bar when it starts the level.
    void Init(HealthUI* ui);
    bool HasImmortalityRenderer() const { return immortalityRenderer.Get() != nullptr; }
    // For bodies built at run time; takes effect at the next Init.
    void SetImmortalityRenderer(Engine::MeshRenderer* renderer) { immortalityRenderer = Engine::Ref<Engine::MeshRenderer>(renderer); }
    void TakeDamage(int amount);
    void Heal(int amount);
    void FullHeal() { Heal(maxHealth); }
    void ShowUI();
    void HideUI();

    int CurrentHealth() const { return currentHealth; }
    int MaxHealth() const { return maxHealth; }
    float HealthProgress() const { return maxHealth > 0 ? static_cast<float>(currentHealth) / static_cast<float>(maxHealth) : 0.0f; }
    bool IsImmortal() const { return isImmortal; }
    bool IsAlive() const { return isAlive; }
    float RespawnDuration() const { return respawnDelay; }

    static void Reflect(Engine::TypeBuilder<PlayerHealthController>& type);

private:
    void Die();
    void KillBlink();
    Engine::Routine Immortality();
    Engine::Routine Revive();
    Engine::Routine DelayedHide();

    int maxHealth = 3;
    float immortalDuration = 3.0f;
    int blinksAmount = 20;
    Engine::Ref<Engine::MeshRenderer> immortalityRenderer;
    std::shared_ptr<const MaterialData> immortalMaterial;
    std::shared_ptr<const MaterialData> deathMaterial;
    float respawnDelay = 3.0f;
    Engine::Ref<Engine::GameObject> respawnPoint;
    float fillDuration = 1.0f;
    float drainDuration = 0.5f;

    bool isImmortal = false;
    int currentHealth = 3;
    Engine::RoutineHandle immortalCoroutine;
    Engine::RoutineHandle delayedUICoroutine;
    std::shared_ptr<Engine::Sequence> blinkSequence;
    std::shared_ptr<Engine::Material> defaultMaterial;
    Engine::Ref<HealthUI> healthUI;
    bool isAlive = true;
};
