#include "game/hunting/NetAnimator.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "game/hunting/Net.h"

Engine::Transform* NetAnimator::RopeAnchor() const
{
    Net* net = activeNet.Get();
    return net != nullptr ? &net->GetTransform() : nullptr;
}

void NetAnimator::InstantReload()
{
    auto* scenes = GetWorld().GetService<Engine::SceneManager>();
    Engine::GameObject* holder = shellHolder.Get();
    std::string error;
    // An unavailable scene service, an empty template name and a failed load all end as a null
    // copy and share the error path below.
    Engine::GameObject* copy = scenes != nullptr && !netPrefab.empty()
                                   ? scenes->Instantiate(netPrefab, holder != nullptr ? &holder->GetTransform() : nullptr, &error)
                                   : nullptr;
    Net* net = copy != nullptr ? copy->GetComponent<Net>() : nullptr;
    if (net == nullptr)
    {
        Engine::Log::Error("NetAnimator - no net from template '" + netPrefab + "'" + (error.empty() ? "" : ": " + error),
                           &GetGameObject());
        // A copy without a Net component would otherwise stay in the scene with nothing pointing
        // to it.
        if (copy != nullptr)
            GetWorld().Destroy(copy);
        // With no active net, PlayShot returns early until a later reload succeeds.
        activeNet = nullptr;
        return;
    }
    Engine::Transform& stay = shellStayPosition.Get() != nullptr ? shellStayPosition->GetTransform() : GetTransform();
    copy->GetTransform().SetPositionAndRotation(stay.Position(), stay.Rotation());
    // A loaded net is folded away out of sight.
    copy->GetTransform().SetLocalScale(glm::vec3(0.0f));
    net->SetBlendShapeWeight(static_cast<float>(initialNetShape));
    activeNet = Engine::Ref<Net>(net);
}

void NetAnimator::Reload()
{
    InstantReload();
    NewRope();
}

void NetAnimator::PlayShot(Engine::Transform* target, HitCallback onHit)
{
    Net* net = activeNet.Get();
    if (net == nullptr || target == nullptr)
        return;
    if (Engine::FeedbackPlayer* feedback = onShotFeedback.Get())
        feedback->Play();
    Engine::Ref<RopeDrawer> rope = activeRopeDrawer;
    Engine::Transform& transform = net->GetTransform();
    transform.SetParent(nullptr, true);
    Engine::Tweens::Kill(&net->GetGameObject());
    net->LookAtCoroutine(&GetTransform());
    // Lands where the bone was at the throw, even if the zombie moves meanwhile.
    Engine::Animator::FlushPoseOf(*target);
    Engine::Tweens::Jump(transform, target->Position(), jumpPower, 1, shotDuration)
        ->SetEase(shotCurve)
        .OnComplete(
            [rope, onHit = std::move(onHit)]
            {
                if (onHit)
                    onHit(rope.Get());
            });
    Engine::Ref<Net> held(net);
    auto shape = [held] { return held ? held->GetBlendShapeWeight() : 0.0f; };
    auto setShape = [held](float value)
    {
        if (Net* live = held.Get())
            live->SetBlendShapeWeight(value);
    };
    auto sequence = Engine::Tweens::CreateSequence();
    sequence->SetTarget(net);
    auto open = Engine::Tweens::To(shape, setShape, static_cast<float>(openedNetShape), shapeOpenDuration);
    open->SetEase(shapeOpenCurve);
    auto close = Engine::Tweens::To(shape, setShape, static_cast<float>(closedNetShape), shapeCloseDuration);
    close->SetEase(shapeCloseCurve);
    sequence->Append(open).Append(close);
    const glm::vec3 size = transform.LocalScale();
    transform.SetLocalScale(glm::vec3(0.0f));
    Engine::Tweens::Scale(transform, size, scaleDuration)->SetEase(scaleCurve);
    Reload();
}
