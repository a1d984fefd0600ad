#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/scene/AssetField.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/motion/shockwave/ShockWaveSourcePreset.h"

#include <glm/glm.hpp>

#include <memory>

namespace Veltrix::ShockWave
{
    class ShockWaveController;

    // Emits shocks through its controller, from its own position or a given one, with its default
    // preset or a given one. Bound to scene events; nothing emits on its own.
    class ShockWaveSource : public Engine::Component
    {
    public:
        void Init(ShockWaveController* controller);

        void InvokeShock();
        void InvokeShock(glm::vec3 sourcePosition);
        void InvokeShock(std::shared_ptr<const ShockWaveSourcePreset> manualSWSourcePreset);
        void InvokeShock(std::shared_ptr<const ShockWaveSourcePreset> manualSWSourcePreset, glm::vec3 sourcePosition);

        const std::shared_ptr<const ShockWaveSourcePreset>& DefaultPreset() const { return defaultSWSourcePreset; }
        ShockWaveController* Controller() const { return shockWaveController.Get(); }

        static void Reflect(Engine::TypeBuilder<ShockWaveSource>& type);

    private:
        std::shared_ptr<const ShockWaveSourcePreset> defaultSWSourcePreset;
        // Debug drawing settings (the falloff spheres and the wave front at a moment).
        bool drawDebug = false;
        int spheresAmount = 3;
        Engine::Color maxColor{1.0f, 0.0f, 0.0f, 1.0f};
        Engine::Color minColor{0.0f, 1.0f, 0.0f, 0.0f};
        float drawWaveInTime = 0.5f;
        Engine::Color waveInTimeColor{0.0f, 0.0f, 1.0f, 1.0f};
        Engine::Ref<ShockWaveController> shockWaveController;
    };
}
