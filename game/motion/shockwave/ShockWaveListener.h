#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/AssetField.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/motion/shockwave/Shock.h"
#include "game/motion/shockwave/ShockWaveImpactPreset.h"

#include <glm/glm.hpp>

#include <memory>

namespace Veltrix::ShockWave
{
    class ShockWaveController;

    // Reacts to shocks of its channel that reach it, after the time the wave needs to travel to
    // it and with the strength of the preset's falloff at its distance. The channel and IsActive
    // are read when the shock is emitted.
    class ShockWaveListener : public Engine::Component
    {
    public:
        bool IsActive = true;

        // Joins the controller's broadcast; the subscription ends with this listener.
        void Init(ShockWaveController* controller);
        void ReceiveShock(const Shock& shock);

        // |b - a|, computed by the engine's job system (inline when the world has none).
        float JobDistance(glm::vec3 a, glm::vec3 b) const;

        const std::shared_ptr<const ShockWaveImpactPreset>& ImpactPreset() const { return swImpactPreset; }
        ShockWaveController* Controller() const { return shockWaveController.Get(); }

        template <class T>
        static void ReflectListener(Engine::TypeBuilder<T>& type)
        {
            type.Field("swImpactPreset", &T::swImpactPreset).Field("drawDebug", &T::drawDebug).Field("IsActive", &T::IsActive);
        }

    protected:
        virtual void ShockImpact(const Shock& shock, float distance) = 0;
        float ImpactMultiplier() const { return swImpactPreset ? swImpactPreset->impactMultiplier : 1.0f; }
        // The configured direction when set, else the unit vector from the epicentre to `from`.
        static glm::vec3 Direction(glm::vec3 configured, glm::vec3 sourcePosition, glm::vec3 from);

        std::shared_ptr<const ShockWaveImpactPreset> swImpactPreset;
        bool drawDebug = false;

    private:
        Engine::Routine DelayedShock(Shock shock, float distance);

        Engine::Ref<ShockWaveController> shockWaveController;
        Engine::Subscription shockSubscription;
    };
}
