#include "game/motion/shockwave/ShockWaveSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/motion/shockwave/ShockWaveController.h"

#include <algorithm>
#include <string>

namespace Veltrix::ShockWave
{
    void ShockWaveSource::Reflect(Engine::TypeBuilder<ShockWaveSource>& type)
    {
        type.Field("defaultSWSourcePreset", &ShockWaveSource::defaultSWSourcePreset)
            .Field("drawDebug", &ShockWaveSource::drawDebug)
            .Field("spheresAmount", &ShockWaveSource::spheresAmount)
            .Field("maxColor", &ShockWaveSource::maxColor)
            .Field("minColor", &ShockWaveSource::minColor)
            .Field("drawWaveInTime", &ShockWaveSource::drawWaveInTime)
            .Field("waveInTimeColor", &ShockWaveSource::waveInTimeColor);
    }

    void ShockWaveSource::Init(ShockWaveController* controller)
    {
        shockWaveController = controller;
        // Out-of-range scene values stay as loaded until Init runs: a spheresAmount of 0 then
        // becomes 1, and 250 becomes 100.
        spheresAmount = std::clamp(spheresAmount, 1, 100);
        drawWaveInTime = std::clamp(drawWaveInTime, 0.0f, 5.0f);
    }

    void ShockWaveSource::InvokeShock() { InvokeShock(defaultSWSourcePreset, GetTransform().Position()); }

    void ShockWaveSource::InvokeShock(glm::vec3 sourcePosition) { InvokeShock(defaultSWSourcePreset, sourcePosition); }

    void ShockWaveSource::InvokeShock(std::shared_ptr<const ShockWaveSourcePreset> manualSWSourcePreset)
    {
        InvokeShock(std::move(manualSWSourcePreset), GetTransform().Position());
    }

    void ShockWaveSource::InvokeShock(std::shared_ptr<const ShockWaveSourcePreset> manualSWSourcePreset, glm::vec3 sourcePosition)
    {
        // A source no controller lists, or one without a preset, has nobody to shake.
        if (!shockWaveController || !manualSWSourcePreset)
            return;
        if (drawDebug)
            Engine::Log::Debug("Shock wave from " + GetGameObject().Name() + ", radius " +
                                   std::to_string(manualSWSourcePreset->MaxRadius()) + " m, channel " +
                                   std::to_string(manualSWSourcePreset->Chanel()),
                               this);
        shockWaveController->InvokeShockWave(Shock{std::move(manualSWSourcePreset), sourcePosition});
    }
}
