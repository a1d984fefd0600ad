#include "game/motion/shockwave/PositionShakerSWListener.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace Veltrix::ShockWave
{
    void PositionShakerSWListener::Awake()
    {
        // Taken once while the model is at rest; reading it at each shock could pick up a position
        // in mid-swing.
        if (impactedModel)
            initialLocalPosition = impactedModel->GetTransform().LocalPosition();
    }

    void PositionShakerSWListener::OnDestroy()
    {
        // The completion callback captures this, so the tween must not outlive the listener.
        if (impactTween)
            impactTween->Kill();
        impactTween.reset();
    }

    void PositionShakerSWListener::ShockImpact(const Shock& shock, float distance)
    {
        if (!impactedModel)
            return;
        if (impactTween && impactTween->IsActive())
        {
            // Completing may clear impactTween (its end callback): hold the tween meanwhile.
            std::shared_ptr<Engine::Tweener> running = impactTween;
            running->Complete();
        }
        float strength = shock.Preset->Falloff(distance);
        Engine::Transform& model = impactedModel->GetTransform();
        glm::vec3 punch = Direction(punchDirection, shock.SourcePosition, model.Position()) * strength * ImpactMultiplier() *
                          shock.Preset->sourceMultiplier;
        if (punch == glm::vec3(0.0f))
            return;
        Engine::Tweens::Kill(impactedModel.Get(), true);
        // Out along the punch and back, punchVibrato swings that die away; the curve eases time.
        Engine::Ref<Engine::GameObject> target = impactedModel;
        glm::vec3 rest = initialLocalPosition;
        int vibrato = std::max(punchVibrato, 1);
        impactTween = Engine::Tweens::Value(0.0f, 1.0f, punchDuration,
                                            [target, rest, punch, vibrato](float t)
                                            {
                                                if (!target)
                                                    return;
                                                float swing = std::sin(t * static_cast<float>(vibrato) * 3.14159265f) * (1.0f - t);
                                                target->GetTransform().SetLocalPosition(rest + punch * swing);
                                            });
        impactTween->SetEase(punchCurve);
        impactTween->SetTarget(impactedModel.Get());
        impactTween->OnComplete(
            [this, target, rest]
            {
                impactTween.reset();
                if (target)
                    target->GetTransform().SetLocalPosition(rest);
            });
    }
}
