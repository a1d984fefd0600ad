#pragma once

#include "engine/core/Color.h"
#include "engine/core/InlineFunction.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <memory>

namespace Engine
{
    enum class RotateMode : int32_t
    {
        Shortest = 0,  // slerp to the target orientation
        Euler = 1,     // each Euler angle moves on its own, past 360 if asked
    };

    // Factory of the common tweens. Each starts playing from the next frame on, driven by the
    // current world's TweenManager, and is tied to the object it animates.
    class Tweens
    {
    public:
        using TweenerPtr = std::shared_ptr<Tweener>;

        static TweenerPtr Move(Transform& transform, glm::vec3 end, float duration);
        static TweenerPtr LocalMove(Transform& transform, glm::vec3 end, float duration);
        static TweenerPtr Rotate(Transform& transform, glm::quat end, float duration);
        static TweenerPtr Rotate(Transform& transform, glm::vec3 endEuler, float duration, RotateMode mode);
        static TweenerPtr LocalRotate(Transform& transform, glm::quat end, float duration);
        static TweenerPtr LocalRotate(Transform& transform, glm::vec3 endEuler, float duration, RotateMode mode);
        static TweenerPtr Scale(Transform& transform, glm::vec3 end, float duration);
        static TweenerPtr Scale(Transform& transform, float end, float duration);
        // Arcs to end with numJumps hops of the given height.
        static TweenerPtr Jump(Transform& transform, glm::vec3 end, float power, int numJumps, float duration);
        // The same in the parent's space: lands on a local position even while the parent moves.
        static TweenerPtr LocalJump(Transform& transform, glm::vec3 end, float power, int numJumps, float duration);
        // Swings out by punch and back to the start, vibrato times, elasticity 0..1 the back-swing.
        static TweenerPtr PunchPosition(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
        static TweenerPtr PunchScale(Transform& transform, glm::vec3 punch, float duration, int vibrato = 10, float elasticity = 1.0f);
        static TweenerPtr PunchRotation(Transform& transform, glm::vec3 punchEuler, float duration, int vibrato = 10,
                                        float elasticity = 1.0f);
        // Random jitter around the start, vibrato jolts per second, fading out when asked.
        static TweenerPtr ShakePosition(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10, bool fadeOut = true);
        static TweenerPtr ShakeScale(Transform& transform, float duration, glm::vec3 strength, int vibrato = 10, bool fadeOut = true);
        static TweenerPtr ShakeRotation(Transform& transform, float duration, glm::vec3 strengthEuler, int vibrato = 10,
                                        bool fadeOut = true);

        // Any value through a getter and a setter (colours, alphas, fills, weights...). Their captures
        // stay inside the tween or in the small-block pool, never on the heap.
        static TweenerPtr To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float end, float duration);
        static TweenerPtr To(InlineFunction<glm::vec2()> getter, InlineFunction<void(glm::vec2)> setter, glm::vec2 end, float duration);
        static TweenerPtr To(InlineFunction<glm::vec3()> getter, InlineFunction<void(glm::vec3)> setter, glm::vec3 end, float duration);
        static TweenerPtr To(InlineFunction<Color()> getter, InlineFunction<void(Color)> setter, Color end, float duration);
        // Only the alpha of a colour.
        static TweenerPtr Fade(InlineFunction<Color()> getter, InlineFunction<void(Color)> setter, float endAlpha, float duration);
        // A plain value from -> to.
        static TweenerPtr Value(float from, float to, float duration, InlineFunction<void(float)> setter);

        static std::shared_ptr<Sequence> CreateSequence();

        // Kills every tween of the object (its transform's tweens included).
        static int Kill(const Object* target, bool complete = false);

        static TweenManager* Manager();

    private:
        static TweenerPtr MakeJump(Transform& transform, glm::vec3 end, float power, int numJumps, float duration, bool local);
        static TweenerPtr Make(float duration, Tweener::BeginFunction begin, Tweener::ApplyFunction apply, const Object* target);
    };
}
