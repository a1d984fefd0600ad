#include "game/motion/shockwave/ShockWaveListener.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/jobs/JobSystem.h"
#include "game/motion/shockwave/ShockWaveController.h"

#include <string>

namespace Veltrix::ShockWave
{
    void ShockWaveListener::Init(ShockWaveController* controller)
    {
        shockWaveController = controller;
        if (controller == nullptr)
        {
            shockSubscription.Release();
            return;
        }
        shockSubscription = Engine::Subscription(controller->OnShockEvent, [this](const Shock& shock) { ReceiveShock(shock); });
    }

    float ShockWaveListener::JobDistance(glm::vec3 a, glm::vec3 b) const
    {
        float magnitude = 0.0f;
        // The lambda writes to a local by reference, so the result depends on ParallelFor
        // returning only after the job has run.
        auto calculateDistance = [&](size_t) { magnitude = glm::length(b - a); };
        if (auto* jobs = GetWorld().GetService<Engine::JobSystem>())
            jobs->ParallelFor(1, calculateDistance);
        else
            calculateDistance(0);
        return magnitude;
    }

    void ShockWaveListener::ReceiveShock(const Shock& shock)
    {
        if (!IsActive || !shock.Preset || !IsActiveAndEnabled())
            return;
        // Without an impact preset the listener hears channel 0.
        int chanel = swImpactPreset ? swImpactPreset->chanel : 0;
        if (shock.Preset->chanel != chanel)
            return;
        float distance = JobDistance(GetTransform().Position(), shock.SourcePosition);
        if (shock.Preset->maxRadius >= distance)
            StartRoutine(DelayedShock(shock, distance));
    }

    Engine::Routine ShockWaveListener::DelayedShock(Shock shock, float distance)
    {
        float delay = shock.Preset->Delay(distance);
        if (delay > 0.0f)
            co_await Engine::WaitSeconds{delay};
        if (drawDebug)
            Engine::Log::Debug("Shock reaches " + GetGameObject().Name() + " at " + std::to_string(distance) + " m, falloff " +
                                   std::to_string(shock.Preset->Falloff(distance)),
                               this);
        ShockImpact(shock, distance);
    }

    glm::vec3 ShockWaveListener::Direction(glm::vec3 configured, glm::vec3 sourcePosition, glm::vec3 from)
    {
        // Compares the squared length, so the cut-off is a length of about 0.00001, as for the
        // computed vector below.
        if (glm::dot(configured, configured) >= 9.9999994e-11f)
            return configured;  // used as set, not normalised
        glm::vec3 away = from - sourcePosition;
        float length = glm::length(away);
        return length > 0.00001f ? away / length : glm::vec3(0.0f);
    }
}
