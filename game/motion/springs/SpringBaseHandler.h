#pragma once

#include "engine/core/Time.h"
#include "engine/scene/FieldCodec.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <type_traits>

namespace Veltrix::ProceduralEasing::Springs
{
    // Marks the holders, so scene files can fill any of them the same way.
    struct SpringHandlerTag
    {
    };

    // A damped spring's value, velocity and goal kept together with its settings. Not a component:
    // its owner sets the three values and steps it once per frame or once per physics step.
    template <class T>
    class SpringBaseHandler : public SpringHandlerTag
    {
    public:
        virtual ~SpringBaseHandler() = default;

        // Angular frequency in radians per second (used as is), and the damping ratio.
        float frequency = 15.0f;
        float damping = 0.35f;
        T Value = Zero();
        T Velocity = Zero();
        T GoalValue = Zero();

        // Advances by the frame's time, or by the fixed physics step.
        virtual void FrameStep(const Engine::Time& time) = 0;
        virtual void PhysicsStep(const Engine::Time& time) = 0;

        // All components zero (for a quaternion too: it is stepped as four plain numbers).
        static T Zero()
        {
            if constexpr (std::is_same_v<T, glm::quat>)
                return glm::quat(0.0f, 0.0f, 0.0f, 0.0f);
            else
                return T(0.0f);
        }
    };
}

namespace Engine
{
    // A spring in a scene file: {"frequency": 15, "damping": 0.35}.
    template <class T>
    struct FieldCodec<T, std::enable_if_t<std::is_base_of_v<Veltrix::ProceduralEasing::Springs::SpringHandlerTag, T>>>
    {
        static bool Read(const nlohmann::json& value, T& out, FieldContext& context)
        {
            if (!value.is_object())
                return context.Error = "a spring is an object such as {\"frequency\": 15, \"damping\": 0.35}", false;
            for (const auto& [key, item] : value.items())
            {
                bool ok = true;
                if (key == "frequency")
                    ok = FieldCodec<float>::Read(item, out.frequency, context);
                else if (key == "damping")
                    ok = FieldCodec<float>::Read(item, out.damping, context);
                else
                    return context.Error = "unknown key '" + key + "' in a spring", false;
                if (!ok)
                    return context.Error = key + ": " + context.Error, false;
            }
            return true;
        }
    };
}
