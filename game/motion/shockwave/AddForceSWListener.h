#pragma once

#include "engine/physics/Rigidbody.h"
#include "game/motion/shockwave/ShockWaveListener.h"

namespace Veltrix::ShockWave
{
    // Pushes a rigid body with an impulse: away from the epicentre, or along pushDirection when set.
    class AddForceSWListener : public ShockWaveListener
    {
    public:
        static void Reflect(Engine::TypeBuilder<AddForceSWListener>& type)
        {
            ReflectListener(type);
            type.Field("listenerRigidbody", &AddForceSWListener::listenerRigidbody)
                .Field("pushDirection", &AddForceSWListener::pushDirection);
        }

    protected:
        void ShockImpact(const Shock& shock, float distance) override;

    private:
        Engine::Ref<Engine::Rigidbody> listenerRigidbody;
        glm::vec3 pushDirection{0.0f};
    };
}
