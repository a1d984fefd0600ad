/*
 * Animates one machine from the numbers its Extractor reports. Init stores the owner, measures the
 * pipe legs and sets the tanks to empty; PlayPipeMovement later reads those leg times, so it needs
 * Init first. PlayWork starts one tween per zombie that adds to juiceProgress, and LateUpdate
 * turns the frame's sum into a tank weight and resets it. A single WorkCoroutine repeats the
 * machine's WorkCycle until the owner counts no zombies.
 */
#include "game/production/ExtractorAnimator.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/production/Extractor.h"

#include <algorithm>

void ExtractorAnimator::Init(Extractor* owner)
{
    extractor = owner;
    const size_t count = pipeCheckpoints.size();
    // One entry per gap between checkpoints: 3 checkpoints give 2 times, and a gap of 20 units at
    // speed 10 takes 2 s. A gap with a missing end or no positive speed stays at 0.
    checkPointsMovementTime.assign(count > 0 ? count - 1 : 0, 0.0f);
    for (size_t i = 0; i + 1 < count; ++i)
    {
        Engine::GameObject* from = pipeCheckpoints[i].Get();
        Engine::GameObject* to = pipeCheckpoints[i + 1].Get();
        if (from == nullptr || to == nullptr || pipeMovementSpeed <= 0.0f)
            continue;
        checkPointsMovementTime[i] = glm::distance(to->GetTransform().Position(), from->GetTransform().Position()) / pipeMovementSpeed;
    }
    juiceProgress = 0.0f;
    for (const auto& tank : juices)
        if (MorphTarget* live = tank.Get())
            live->SetBlendShapeWeight(minProgressBlendShape);
}

int ExtractorAnimator::Capacity() const { return extractor != nullptr ? extractor->Capacity() : 0; }

float ExtractorAnimator::Duration() const { return extractor != nullptr ? extractor->WorkDuration() : 0.0f; }

bool ExtractorAnimator::IsWorking() const { return GetWorld().Routines().IsRunning(workCoroutine); }

float ExtractorAnimator::TankWeight() const
{
    for (const auto& tank : juices)
        if (MorphTarget* live = tank.Get())
            return live->GetBlendShapeWeight();
    return minProgressBlendShape;
}

Engine::Routine ExtractorAnimator::PlayPipeMovement(Engine::Ref<Engine::GameObject> item)
{
    Engine::GameObject* moved = item.Get();
    if (moved == nullptr || pipeCheckpoints.empty())
        co_return;
    auto ride = Engine::Tweens::CreateSequence();
    ride->SetTarget(moved);
    for (size_t i = 0; i < pipeCheckpoints.size(); ++i)
    {
        Engine::GameObject* checkpoint = pipeCheckpoints[i].Get();
        if (checkpoint == nullptr)
            continue;
        // The approach to the first checkpoint has no measured gap and takes accelerationDuration;
        // leg i after it uses entry i - 1.
        float legTime = i == 0 ? accelerationDuration : checkPointsMovementTime[i - 1];
        auto leg = Engine::Tweens::Move(moved->GetTransform(), checkpoint->GetTransform().Position(), legTime);
        leg->SetEase(pipeMovementCurve);
        ride->Append(leg);
    }
    co_await ride->WaitForCompletion();
}

void ExtractorAnimator::PlayWork()
{
    if (extractor == nullptr)
        return;
    // Each zombie adds its own eased 0..1 share; LateUpdate sums them into the tanks.
    Engine::Ref<ExtractorAnimator> self(this);
    auto contribution = Engine::Tweens::Value(0.0f, 1.0f, Duration(),
                                              [self](float value)
                                              {
                                                  if (ExtractorAnimator* live = self.Get())
                                                      live->juiceProgress += value;
                                              });
    contribution->SetEase(juicesCurve);
    contribution->SetTarget(&GetGameObject());
    // One loop serves all zombies; a second would play the feedback and the cycle twice over.
    if (!IsWorking())
        workCoroutine = StartRoutine(WorkCoroutine());
}

Engine::Routine ExtractorAnimator::WorkCoroutine()
{
    if (Engine::ParticleSystem* drops = drippingParticle.Get())
        drops->Play();
    while (extractor != nullptr && extractor->CurrentZombiesInside() > 0)
    {
        if (Engine::FeedbackPlayer* feedback = produceFeedback.Get())
            feedback->Play();
        co_await WorkCycle();
    }
    if (Engine::ParticleSystem* drops = drippingParticle.Get())
        drops->Stop();
    workCoroutine = {};
}

void ExtractorAnimator::LateUpdate()
{
    // Without a contribution this frame the tanks keep their last weight.
    if (juiceProgress == 0.0f)
        return;
    const int capacity = Capacity();
    float share = capacity > 0 ? juiceProgress / static_cast<float>(capacity) : 1.0f;
    // With capacity 4 and two zombies at 0.5 each, the sum 1.0 gives a share of 0.25 and a weight
    // of 75. A curve that dips below zero shows as empty.
    float weight = share < 0.0f ? minProgressBlendShape : minProgressBlendShape - minProgressBlendShape * std::clamp(share, 0.0f, 1.0f);
    for (const auto& tank : juices)
        if (MorphTarget* live = tank.Get())
            live->SetBlendShapeWeight(weight);
    // Each tween adds its current value, not a step, so the sum must start from zero every frame.
    juiceProgress = 0.0f;
}

void ExtractorAnimator::PlayUnlockAnim()
{
    if (Engine::FeedbackPlayer* feedback = mainUnlockFeedback.Get())
        feedback->Play();
    if (pipeScales.size() != pipeModels.size())
    {
        pipeScales.clear();
        for (const auto& piece : pipeModels)
            pipeScales.push_back(piece.Get() != nullptr ? piece.Get()->GetTransform().LocalScale() : glm::vec3(1.0f));
    }
    for (size_t i = 0; i < pipeModels.size(); ++i)
    {
        Engine::GameObject* piece = pipeModels[i].Get();
        if (piece == nullptr)
            continue;
        Engine::Tweens::Kill(piece);
        piece->GetTransform().SetLocalScale(glm::vec3(0.0f));
        auto grow = Engine::Tweens::Scale(piece->GetTransform(), pipeScales[i], pipeScaleDuration);
        grow->SetEase(pipeScaleCurve);
        // Pieces start in list order: at 0.25 s apart and 0.5 s each, piece 2 grows from 0.5 s to
        // 1 s. A missing piece still keeps its time slot.
        grow->SetDelay(pipeInterval * static_cast<float>(i));
    }
}
