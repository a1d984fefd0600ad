#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/core/PoolAllocator.h"
#include "engine/core/World.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace Engine
{
    namespace
    {
        // Not clamped: an ease that overshoots to t = 1.1 carries the result a tenth of the way
        // past b.
        template <class T>
        T Mix(const T& a, const T& b, float t)
        {
            return a + (b - a) * t;
        }

        Color Mix(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }

        // Decaying oscillation 0 -> ... -> 0; negative lobes scaled by elasticity.
        float Punch(float raw, int vibrato, float elasticity)
        {
            if (raw <= 0.0f || raw >= 1.0f)
                return 0.0f;
            // vibrato is the number of half waves. With vibrato 2 and elasticity 0.5, raw 0.25
            // gives 1 * 0.75 = 0.75, and raw 0.75 gives -1 * 0.5 * 0.25 = -0.125.
            float wave = std::sin(raw * static_cast<float>(std::max(1, vibrato)) * std::numbers::pi_v<float>);
            if (wave < 0.0f)
                wave *= std::clamp(elasticity, 0.0f, 1.0f);
            return wave * (1.0f - raw);
        }

        // Jitter points for a shake, ending at rest.
        struct ShakePath
        {
            std::vector<glm::vec3> Points;
            glm::vec3 At(float raw, bool fadeOut) const
            {
                if (Points.size() < 2 || raw >= 1.0f)
                    return glm::vec3(0.0f);
                // Five points make four segments: raw 0.375 gives 1.5, halfway between points 1
                // and 2, and fadeOut then scales by 0.625. The min below keeps the upper neighbour
                // in range if rounding lands on the last point.
                float scaled = raw * static_cast<float>(Points.size() - 1);
                size_t index = static_cast<size_t>(scaled);
                float fraction = scaled - static_cast<float>(index);
                glm::vec3 value = Points[index] + (Points[std::min(index + 1, Points.size() - 1)] - Points[index]) * fraction;
                return fadeOut ? value * (1.0f - raw) : value;
            }
        };

        std::shared_ptr<ShakePath> MakeShake(float duration, glm::vec3 strength, int vibrato)
        {
            auto path = MakePooledShared<ShakePath>();
            int count = std::max(2, static_cast<int>(std::ceil(duration * static_cast<float>(std::max(1, vibrato)))));
            World* world = World::Current();
            path->Points.push_back(glm::vec3(0.0f));
            for (int i = 0; i < count; ++i)
            {
                glm::vec3 direction(0.0f);
                if (world != nullptr)
                    direction = {world->GetRandom().Range(-1.0f, 1.0f), world->GetRandom().Range(-1.0f, 1.0f),
                                 world->GetRandom().Range(-1.0f, 1.0f)};
                path->Points.push_back(direction * strength);
            }
            path->Points.push_back(glm::vec3(0.0f));
            return path;
        }
    }

    // Null when no world is current, so callers must test the result.
    TweenManager* Tweens::Manager()
    {
        World* world = World::Current();
        return world != nullptr ? world->GetService<TweenManager>() : nullptr;
    }

    Tweens::TweenerPtr Tweens::Make(float duration, Tweener::BeginFunction begin, Tweener::ApplyFunction apply, const Object* target)
    {
        auto tween = MakePooledShared<Tweener>(duration, std::move(begin), std::move(apply));
        tween->SetTarget(target);
        if (TweenManager* manager = Manager())
            manager->Add(tween);
        return tween;
    }

    std::shared_ptr<Sequence> Tweens::CreateSequence()
    {
        auto sequence = MakePooledShared<Sequence>();
        if (TweenManager* manager = Manager())
            manager->Add(sequence);
        return sequence;
    }

    // Returns 0 when there is no manager. Value tweens are found only if the caller gave them a
    // target with SetTarget.
    int Tweens::Kill(const Object* target, bool complete)
    {
        TweenManager* manager = Manager();
        return manager != nullptr ? manager->Kill(target, complete) : 0;
    }

    Tweens::TweenerPtr Tweens::Move(Transform& transform, glm::vec3 end, float duration)
    {
        auto start = MakePooledShared<glm::vec3>();
        Transform* t = &transform;
        return Make(
            duration, [t, start] { *start = t->Position(); }, [t, start, end](float e, float) { t->SetPosition(Mix(*start, end, e)); },
            &transform.GetGameObject());
    }

    Tweens::TweenerPtr Tweens::LocalMove(Transform& transform, glm::vec3 end, float duration)
    {
        auto start = MakePooledShared<glm::vec3>();
        Transform* t = &transform;
        return Make(
            duration, [t, start] { *start = t->LocalPosition(); },
            [t, start, end](float e, float) { t->SetLocalPosition(Mix(*start, end, e)); }, &transform.GetGameObject());
    }

    Tweens::TweenerPtr Tweens::Rotate(Transform& transform, glm::quat end, float duration)
    {
        auto start = MakePooledShared<glm::quat>();
        Transform* t = &transform;
        return Make(
            duration, [t, start] { *start = t->Rotation(); },
            [t, start, end](float e, float) { t->SetRotation(glm::slerp(*start, end, e)); }, &transform.GetGameObject());
    }

    Tweens::TweenerPtr Tweens::Rotate(Transform& transform, glm::vec3 endEuler, float duration, RotateMode mode)
    {
        if (mode == RotateMode::Shortest)
            return Rotate(transform, glm::quat(glm::radians(endEuler)), duration);
        auto start = MakePooledShared<glm::vec3>();
        Transform* t = &transform;
        return Make(
            duration, [t, start] { *start = t->EulerAngles(); },
            [t, start, endEuler](float e, float) { t->SetEulerAngles(Mix(*start, endEuler, e)); }, &transform.GetGameObject());
    }

    Tweens::TweenerPtr Tweens::LocalRotate(Transform& transform, glm::quat end, float duration)
    {
        auto start = MakePooledShared<glm::quat>();
        Transform* t = &transform;
        return Make(
            duration, [t, start] { *start = t->LocalRotation(); },
            [t, start, end](float e, float) { t->SetLocalRotation(glm::slerp(*start, end, e)); }, &transform.GetGameObject());
    }

    Tweens::TweenerPtr Tweens::LocalRotate(Transform& transform, glm::vec3 endEuler, float duration, RotateMode mode)
    {
        if (mode == RotateMode::Shortest)
            return LocalRotate(transform, glm::quat(glm::radians(endEuler)), duration);
        auto start = MakePooledShared<glm::vec3>();
        Transform* t = &transform;
        return Make(
            duration, [t, start] { *start = t->LocalEulerAngles(); },
            [t, start, endEuler](float e, float) { t->SetLocalEulerAngles(Mix(*start, endEuler, e)); }, &transform.GetGameObject());
    }

    Tweens::TweenerPtr Tweens::Scale(Transform& transform, glm::vec3 end, float duration)
    {
        auto start = MakePooledShared<glm::vec3>();
        Transform* t = &transform;
        return Make(
            duration, [t, start] { *start = t->LocalScale(); }, [t, start, end](float e, float) { t->SetLocalScale(Mix(*start, end, e)); },
            &transform.GetGameObject());
    }

    // An absolute scale, not a factor: 2 ends at (2, 2, 2) whatever the start.
    Tweens::TweenerPtr Tweens::Scale(Transform& transform, float end, float duration) { return Scale(transform, glm::vec3(end), duration); }

    namespace
    {
        // Height of a hop arc at the given progress, numJumps hops of the given height.
        float HopHeight(float raw, float power, int jumps)
        {
            if (raw >= 1.0f)
                return 0.0f;
            // The fraction of hop is the phase within one arc, and 4p(1 - p) peaks at 1 for p =
            // 0.5. With 2 jumps and power 3, raw 0.25 gives height 3 and raw 0.5 gives 0, the
            // landing between hops.
            float hop = raw * static_cast<float>(jumps);
            float phase = hop - std::floor(hop);
            return power * 4.0f * phase * (1.0f - phase);
        }
    }

    Tweens::TweenerPtr Tweens::Jump(Transform& transform, glm::vec3 end, float power, int numJumps, float duration)
    {
        return MakeJump(transform, end, power, numJumps, duration, false);
    }

    Tweens::TweenerPtr Tweens::LocalJump(Transform& transform, glm::vec3 end, float power, int numJumps, float duration)
    {
        return MakeJump(transform, end, power, numJumps, duration, true);
    }

    Tweens::TweenerPtr Tweens::MakeJump(Transform& transform, glm::vec3 end, float power, int numJumps, float duration, bool local)
    {
        auto start = MakePooledShared<glm::vec3>();
        Transform* t = &transform;
        int jumps = std::max(1, numJumps);
        auto tween = Make(
            duration, [t, start, local] { *start = local ? t->LocalPosition() : t->Position(); },
            [t, start, end, power, jumps, local](float e, float raw)
            {
                glm::vec3 position = Mix(*start, end, e);
                position.y += HopHeight(raw, power, jumps);
                if (local)
                    t->SetLocalPosition(position);
                else
                    t->SetPosition(position);
            },
            &transform.GetGameObject());
        tween->SetEase(Ease::Linear);
        return tween;
    }

    Tweens::TweenerPtr Tweens::PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity)
    {
        auto start = MakePooledShared<glm::vec3>();
        Transform* t = &transform;
        auto tween = Make(
            duration, [t, start] { *start = t->LocalPosition(); },
            [t, start, punch, vibrato, elasticity](float, float raw)
            { t->SetLocalPosition(*start + punch * Punch(raw, vibrato, elasticity)); },
            &transform.GetGameObject());
        tween->SetEase(Ease::Linear);
        return tween;
    }

    Tweens::TweenerPtr Tweens::PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato, float elasticity)
    {
        auto start = MakePooledShared<glm::vec3>();
        Transform* t = &transform;
        auto tween = Make(
            duration, [t, start] { *start = t->LocalScale(); },
            [t, start, punch, vibrato, elasticity](float, float raw)
            { t->SetLocalScale(*start + punch * Punch(raw, vibrato, elasticity)); },
            &transform.GetGameObject());
        tween->SetEase(Ease::Linear);
        return tween;
    }

    Tweens::TweenerPtr Tweens::PunchRotation(Transform& transform, glm::vec3 punchEuler, float duration, int vibrato, float elasticity)
    {
        auto start = MakePooledShared<glm::quat>();
        Transform* t = &transform;
        auto tween = Make(
            duration, [t, start] { *start = t->LocalRotation(); },
            [t, start, punchEuler, vibrato, elasticity](float, float raw)
            {
                glm::vec3 offset = glm::radians(punchEuler * Punch(raw, vibrato, elasticity));
                t->SetLocalRotation(*start * glm::quat(offset));
            },
            &transform.GetGameObject());
        tween->SetEase(Ease::Linear);
        return tween;
    }

    Tweens::TweenerPtr Tweens::ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato, bool fadeOut)
    {
        auto start = MakePooledShared<glm::vec3>();
        auto path = MakePooledShared<std::shared_ptr<ShakePath>>();
        Transform* t = &transform;
        auto tween = Make(
            duration,
            [t, start, path, duration, strength, vibrato]
            {
                *start = t->LocalPosition();
                *path = MakeShake(duration, strength, vibrato);
            },
            [t, start, path, fadeOut](float, float raw) { t->SetLocalPosition(*start + (*path)->At(raw, fadeOut)); },
            &transform.GetGameObject());
        tween->SetEase(Ease::Linear);
        return tween;
    }

    Tweens::TweenerPtr Tweens::ShakeScale(Transform& transform, float duration, glm::vec3 strength, int vibrato, bool fadeOut)
    {
        auto start = MakePooledShared<glm::vec3>();
        auto path = MakePooledShared<std::shared_ptr<ShakePath>>();
        Transform* t = &transform;
        auto tween = Make(
            duration,
            [t, start, path, duration, strength, vibrato]
            {
                *start = t->LocalScale();
                *path = MakeShake(duration, strength, vibrato);
            },
            [t, start, path, fadeOut](float, float raw) { t->SetLocalScale(*start + (*path)->At(raw, fadeOut)); },
            &transform.GetGameObject());
        tween->SetEase(Ease::Linear);
        return tween;
    }

    Tweens::TweenerPtr Tweens::ShakeRotation(Transform& transform, float duration, glm::vec3 strengthEuler, int vibrato, bool fadeOut)
    {
        auto start = MakePooledShared<glm::quat>();
        auto path = MakePooledShared<std::shared_ptr<ShakePath>>();
        Transform* t = &transform;
        auto tween = Make(
            duration,
            [t, start, path, duration, strengthEuler, vibrato]
            {
                *start = t->LocalRotation();
                *path = MakeShake(duration, strengthEuler, vibrato);
            },
            [t, start, path, fadeOut](float, float raw)
            { t->SetLocalRotation(*start * glm::quat(glm::radians((*path)->At(raw, fadeOut)))); },
            &transform.GetGameObject());
        tween->SetEase(Ease::Linear);
        return tween;
    }

    namespace
    {
        template <class T>
        Tweens::TweenerPtr MakeValue(InlineFunction<T()> getter, InlineFunction<void(T)> setter, T end, float duration,
                                     Tweens::TweenerPtr (*make)(float, Tweener::BeginFunction, Tweener::ApplyFunction, const Object*))
        {
            auto start = MakePooledShared<T>();
            return make(
                duration, [getter, start] { *start = getter ? getter() : T{}; },
                [setter, start, end](float e, float)
                {
                    if (setter)
                        setter(Mix(*start, end, e));
                },
                nullptr);
        }
    }

    Tweens::TweenerPtr Tweens::To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float end, float duration)
    {
        return MakeValue<float>(std::move(getter), std::move(setter), end, duration, &Tweens::Make);
    }

    Tweens::TweenerPtr Tweens::To(InlineFunction<glm::vec2()> getter, InlineFunction<void(glm::vec2)> setter, glm::vec2 end, float duration)
    {
        return MakeValue<glm::vec2>(std::move(getter), std::move(setter), end, duration, &Tweens::Make);
    }

    Tweens::TweenerPtr Tweens::To(InlineFunction<glm::vec3()> getter, InlineFunction<void(glm::vec3)> setter, glm::vec3 end, float duration)
    {
        return MakeValue<glm::vec3>(std::move(getter), std::move(setter), end, duration, &Tweens::Make);
    }

    Tweens::TweenerPtr Tweens::To(InlineFunction<Color()> getter, InlineFunction<void(Color)> setter, Color end, float duration)
    {
        return MakeValue<Color>(std::move(getter), std::move(setter), end, duration, &Tweens::Make);
    }

    Tweens::TweenerPtr Tweens::Fade(InlineFunction<Color()> getter, InlineFunction<void(Color)> setter, float endAlpha, float duration)
    {
        auto start = MakePooledShared<Color>();
        return Make(
            duration, [getter, start] { *start = getter ? getter() : Color(); },
            [getter, setter, start, endAlpha](float e, float)
            {
                if (!setter)
                    return;
                Color now = getter ? getter() : *start;
                now.a = start->a + (endAlpha - start->a) * e;
                setter(now);
            },
            nullptr);
    }

    Tweens::TweenerPtr Tweens::Value(float from, float to, float duration, InlineFunction<void(float)> setter)
    {
        return Make(
            duration, nullptr,
            [from, to, setter](float e, float)
            {
                if (setter)
                    setter(from + (to - from) * e);
            },
            nullptr);
    }
}
