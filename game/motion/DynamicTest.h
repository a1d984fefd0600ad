#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/motion/dynamics/QuaternionDynamicHandler.h"
#include "game/motion/dynamics/Vector3DynamicHandler.h"
#include "game/motion/springs/SpringQuaternionHandler.h"
#include "game/motion/springs/SpringVector3Handler.h"

#include <glm/glm.hpp>

#include <string>

namespace Veltrix::ProceduralEasing
{
    // A bench for the three ways a model can follow a target: a press of the key moves the target
    // at random and the model follows by tweens, by springs or by second-order dynamics.
    class DynamicTest : public Engine::Component
    {
    public:
        enum class MoveMode : int32_t
        {
            Tween = 0,
            Spring = 1,
            Dynamic = 2,
        };

        void Start() override;
        void Update() override;
        // Moves the target to a random place, turn and size (and starts the tweens in Tween mode).
        void MoveTarget();

        MoveMode Mode() const { return mode; }
        void SetMode(MoveMode value) { mode = value; }
        Engine::GameObject* Model() const { return model.Get(); }
        Engine::GameObject* Target() const { return target.Get(); }

        static void Reflect(Engine::TypeBuilder<DynamicTest>& type);

    private:
        Engine::Ref<Engine::GameObject> model;
        Engine::Ref<Engine::GameObject> target;
        std::string moveTargetKey = "Space";
        Dynamics::Vector3DynamicHandler movementDynamics;
        Dynamics::QuaternionDynamicHandler rotationDynamics;
        Dynamics::Vector3DynamicHandler scaleDynamics;
        Springs::SpringVector3Handler movementSpring;
        Springs::SpringQuaternionHandler rotationSpring;
        Springs::SpringVector3Handler scaleSpring;
        float movementDuration = 1.0f;
        float rotationDuration = 1.0f;
        float scaleDuration = 1.0f;
        Engine::AnimationCurve movementCurve;
        Engine::AnimationCurve rotationCurve;
        Engine::AnimationCurve scaleCurve;
        MoveMode mode = MoveMode::Tween;
        float positionDistribution = 1.0f;
        glm::vec2 scaleDistribution{0.5f, 1.5f};
    };
}

namespace Engine
{
    template <>
    struct FieldCodec<Veltrix::ProceduralEasing::DynamicTest::MoveMode>
    {
        static bool Read(const nlohmann::json& value, Veltrix::ProceduralEasing::DynamicTest::MoveMode& out, FieldContext& context)
        {
            int raw = 0;
            if (!FieldCodec<int>::Read(value, raw, context))
                return false;
            if (raw < 0 || raw > 2)
                return context.Error = "mode " + std::to_string(raw) + " is out of range (0 Tween, 1 Spring, 2 Dynamic)", false;
            out = static_cast<Veltrix::ProceduralEasing::DynamicTest::MoveMode>(raw);
            return true;
        }
    };
}
