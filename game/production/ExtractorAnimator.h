#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"
#include "game/production/MorphTarget.h"

#include <memory>
#include <vector>

class Extractor;

// The visible side of one machine: the pipe ride of each incoming zombie, juice tanks that fill
// with the summed progress of the zombies in processing, a machine-specific work cycle looped
// while anything is inside, and the unlock animation of the pipe pieces.
class ExtractorAnimator : public Engine::Component
{
public:
    // Tank weights: 100 reads empty, 0 full.
    static constexpr float minProgressBlendShape = 100.0f;
    static constexpr float maxProgressBlendShape = 0.0f;

    virtual void Init(Extractor* owner);
    // Moves item through the pipe's checkpoints and ends when it is out.
    Engine::Routine PlayPipeMovement(Engine::Ref<Engine::GameObject> item);
    // Starts one zombie's juice contribution and makes sure the work loop runs.
    void PlayWork();
    void PlayUnlockAnim();
    void LateUpdate() override;

    int Capacity() const;
    float Duration() const;
    const std::vector<float>& CheckPointsMovementTime() const { return checkPointsMovementTime; }
    float JuiceProgress() const { return juiceProgress; }
    bool IsWorking() const;
    // The tanks' current weight (all tanks are drawn alike).
    float TankWeight() const;

    template <class T>
    static void ReflectAnimator(Engine::TypeBuilder<T>& type)
    {
        type.Field("pipeCheckpoints", &ExtractorAnimator::pipeCheckpoints)
            .Field("pipeMovementSpeed", &ExtractorAnimator::pipeMovementSpeed)
            .Field("accelerationDuration", &ExtractorAnimator::accelerationDuration)
            .Field("pipeMovementCurve", &ExtractorAnimator::pipeMovementCurve)
            .Field("produceFeedback", &ExtractorAnimator::produceFeedback)
            .Field("juices", &ExtractorAnimator::juices)
            .Field("juicesCurve", &ExtractorAnimator::juicesCurve)
            .Field("drippingParticle", &ExtractorAnimator::drippingParticle)
            .Field("mainUnlockFeedback", &ExtractorAnimator::mainUnlockFeedback)
            .Field("pipeModels", &ExtractorAnimator::pipeModels)
            .Field("pipeScaleDuration", &ExtractorAnimator::pipeScaleDuration)
            .Field("pipeInterval", &ExtractorAnimator::pipeInterval)
            .Field("pipeScaleCurve", &ExtractorAnimator::pipeScaleCurve);
    }

protected:
    // One cycle of the machine's own motion; the work loop waits for it.
    virtual Engine::Routine WorkCycle() = 0;
    Engine::Routine WorkCoroutine();

    Extractor* extractor = nullptr;

private:
    std::vector<Engine::Ref<Engine::GameObject>> pipeCheckpoints;
    float pipeMovementSpeed = 10.0f;
    float accelerationDuration = 0.25f;
    Engine::AnimationCurve pipeMovementCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::Ref<Engine::FeedbackPlayer> produceFeedback;
    std::vector<Engine::Ref<MorphTarget>> juices;
    Engine::AnimationCurve juicesCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::Ref<Engine::ParticleSystem> drippingParticle;
    Engine::Ref<Engine::FeedbackPlayer> mainUnlockFeedback;
    std::vector<Engine::Ref<Engine::GameObject>> pipeModels;
    float pipeScaleDuration = 0.5f;
    float pipeInterval = 0.25f;
    Engine::AnimationCurve pipeScaleCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    std::vector<float> checkPointsMovementTime;
    float juiceProgress = 0.0f;
    Engine::RoutineHandle workCoroutine;
    // Pipe pieces' own sizes, read once so a replayed unlock never grows them from a half-grown size.
    std::vector<glm::vec3> pipeScales;
};
