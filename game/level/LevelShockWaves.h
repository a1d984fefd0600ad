#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/AssetField.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/motion/shockwave/ShockWaveSource.h"
#include "game/motion/shockwave/ShockWaveSourcePreset.h"

#include <cstdint>
#include <memory>

// Binds the level's events to a shock-wave source: a catch shakes what stands around the caught
// zombie, a new machine shakes what stands around it.
class LevelShockWaves : public Engine::Component
{
public:
    void Start() override;

    static void Reflect(Engine::TypeBuilder<LevelShockWaves>& type)
    {
        type.Field("source", &LevelShockWaves::source)
            .Field("catchPreset", &LevelShockWaves::catchPreset)
            .Field("purchasePreset", &LevelShockWaves::purchasePreset);
    }

private:
    Engine::Ref<Veltrix::ShockWave::ShockWaveSource> source;
    std::shared_ptr<const Veltrix::ShockWave::ShockWaveSourcePreset> catchPreset;
    std::shared_ptr<const Veltrix::ShockWave::ShockWaveSourcePreset> purchasePreset;
    Engine::Subscription caught;
    Engine::Subscription levelUp;
    int64_t startFrame = -1;
};
