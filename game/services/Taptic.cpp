/*
 * Plays haptic presets through the current world's haptics service. Every preset method goes
 * through Play, which holds the one check of the switch, so callers need not test TapticOn first.
 * The switch itself is stored in the service, not here.
 */
#include "game/services/Taptic.h"

#include "engine/core/Haptics.h"
#include "engine/core/World.h"

namespace
{
    Engine::Haptics* Service()
    {
        Engine::World* world = Engine::World::Current();
        return world != nullptr ? world->GetService<Engine::Haptics>() : nullptr;
    }

    void Play(Engine::HapticPreset preset)
    {
        Engine::Haptics* haptics = Service();
        // Without a world or service the request is dropped quietly, just as when haptics are off.
        if (haptics == nullptr || !haptics->Enabled() || Taptic::IsEditor)
            return;
        haptics->Play(preset);
    }
}

void Taptic::Selection() { Play(Engine::HapticPreset::Selection); }
void Taptic::Success() { Play(Engine::HapticPreset::Success); }
void Taptic::Warning() { Play(Engine::HapticPreset::Warning); }
void Taptic::Failure() { Play(Engine::HapticPreset::Failure); }
void Taptic::Light() { Play(Engine::HapticPreset::LightImpact); }
void Taptic::Medium() { Play(Engine::HapticPreset::MediumImpact); }
void Taptic::Heavy() { Play(Engine::HapticPreset::HeavyImpact); }
void Taptic::SoftImpact() { Play(Engine::HapticPreset::SoftImpact); }
void Taptic::RigidImpact() { Play(Engine::HapticPreset::RigidImpact); }
void Taptic::Default() { Play(Engine::HapticPreset::DefaultVibration); }

bool Taptic::TapticOn()
{
    Engine::Haptics* haptics = Service();
    return haptics != nullptr && haptics->Enabled();
}

void Taptic::SetTapticOn(bool value)
{
    Engine::Haptics* haptics = Service();
    // With no service there is nowhere to keep the value, so TapticOn goes on returning false.
    if (haptics == nullptr)
        return;
    // Stops before the flag changes, and also when haptics are on and merely set to on again.
    if (haptics->Enabled())
        haptics->Stop();
    haptics->SetEnabled(value);
}
