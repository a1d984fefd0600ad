#include "game/motion/DynamicTest.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweener.h"
#include "engine/tween/Tweens.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace Veltrix::ProceduralEasing
{
    void DynamicTest::Reflect(Engine::TypeBuilder<DynamicTest>& type)
    {
        type.Field("model", &DynamicTest::model)
            .Field("target", &DynamicTest::target)
            .Field("moveTargetKey", &DynamicTest::moveTargetKey)
            .Field("movementDynamics", &DynamicTest::movementDynamics)
            .Field("rotationDynamics", &DynamicTest::rotationDynamics)
            .Field("scaleDynamics", &DynamicTest::scaleDynamics)
            .Field("movementSpring", &DynamicTest::movementSpring)
            .Field("rotationSpring", &DynamicTest::rotationSpring)
            .Field("scaleSpring", &DynamicTest::scaleSpring)
            .Field("movementDuration", &DynamicTest::movementDuration)
            .Field("rotationDuration", &DynamicTest::rotationDuration)
            .Field("scaleDuration", &DynamicTest::scaleDuration)
            .Field("movementCurve", &DynamicTest::movementCurve)
            .Field("rotationCurve", &DynamicTest::rotationCurve)
            .Field("scaleCurve", &DynamicTest::scaleCurve)
            .Field("mode", &DynamicTest::mode)
            .Field("positionDistribution", &DynamicTest::positionDistribution)
            .Field("scaleDistribution", &DynamicTest::scaleDistribution);
    }

    namespace
    {
        // A curve left unset in the scene eases linearly.
        Engine::AnimationCurve CurveOrLinear(const Engine::AnimationCurve& curve)
        {
            return curve.Empty() ? Engine::AnimationCurve::Linear(0, 0, 1, 1) : curve;
        }

        // A transform takes unit rotations; the followers' raw quaternions are not.
        glm::quat Unit(glm::quat value)
        {
            const float length = glm::length(value);
            return length > 1e-6f ? value / length : glm::quat(1, 0, 0, 0);
        }
    }

    void DynamicTest::Start()
    {
        Engine::GameObject* follower = model.Get();
        Engine::GameObject* moved = target.Get();
        if (follower == nullptr)
            return;
        const Engine::Transform& from = follower->GetTransform();
        if (mode == MoveMode::Dynamic)
        {
            movementDynamics.Init(from.LocalPosition());
            rotationDynamics.Init(from.Rotation());
            scaleDynamics.Init(from.LocalScale());
        }
        else if (mode == MoveMode::Spring && moved != nullptr)
        {
            movementSpring.Value = from.LocalPosition();
            rotationSpring.Value = from.Rotation();
            scaleSpring.Value = from.LocalScale();
            const Engine::Transform& to = moved->GetTransform();
            movementSpring.GoalValue = to.LocalPosition();
            rotationSpring.GoalValue = to.Rotation();
            scaleSpring.GoalValue = to.LocalScale();
        }
    }

    void DynamicTest::Update()
    {
        if (auto* input = GetWorld().GetService<Engine::Input>(); input != nullptr && input->GetKeyDown(moveTargetKey))
            MoveTarget();
        Engine::GameObject* follower = model.Get();
        Engine::GameObject* moved = target.Get();
        if (follower == nullptr || moved == nullptr)
            return;
        Engine::Transform& out = follower->GetTransform();
        const Engine::Transform& to = moved->GetTransform();
        const Engine::Time& time = GetWorld().GetTime();
        if (mode == MoveMode::Spring)
        {
            movementSpring.GoalValue = to.LocalPosition();
            rotationSpring.GoalValue = to.Rotation();
            scaleSpring.GoalValue = to.LocalScale();
            movementSpring.FrameStep(time);
            rotationSpring.FrameStep(time);
            scaleSpring.FrameStep(time);
            out.SetLocalPosition(movementSpring.Value);
            out.SetRotation(Unit(rotationSpring.Value));
            out.SetLocalScale(scaleSpring.Value);
        }
        else if (mode == MoveMode::Dynamic)
        {
            const float dt = time.DeltaTime();
            out.SetLocalPosition(movementDynamics.Update(to.LocalPosition(), dt));
            out.SetRotation(Unit(rotationDynamics.Update(to.Rotation(), dt)));
            out.SetLocalScale(scaleDynamics.Update(to.LocalScale(), dt));
        }
    }

    void DynamicTest::MoveTarget()
    {
        Engine::GameObject* moved = target.Get();
        if (moved == nullptr)
            return;
        Engine::Random& random = GetWorld().GetRandom();
        glm::vec3 inside;
        do
            inside = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
        while (glm::dot(inside, inside) > 1.0f);
        // A uniform random rotation (Shoemake's method).
        const float u1 = random.Value(), u2 = random.Value() * glm::two_pi<float>(), u3 = random.Value() * glm::two_pi<float>();
        const float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
        const glm::quat turn(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3));
        Engine::Transform& to = moved->GetTransform();
        to.SetLocalPosition(inside * positionDistribution);
        to.SetRotation(turn);
        to.SetLocalScale(glm::vec3(random.Range(scaleDistribution.x, scaleDistribution.y)));
        if (mode == MoveMode::Spring)
        {
            movementSpring.GoalValue = to.LocalPosition();
            rotationSpring.GoalValue = to.Rotation();
            scaleSpring.GoalValue = to.LocalScale();
        }
        else if (mode == MoveMode::Tween)
            if (Engine::GameObject* follower = model.Get())
            {
                Engine::Transform& out = follower->GetTransform();
                Engine::Tweens::LocalMove(out, to.LocalPosition(), movementDuration)->SetEase(CurveOrLinear(movementCurve));
                Engine::Tweens::Rotate(out, to.Rotation(), rotationDuration)->SetEase(CurveOrLinear(rotationCurve));
                Engine::Tweens::Scale(out, to.LocalScale(), scaleDuration)->SetEase(CurveOrLinear(scaleCurve));
            }
    }
}
