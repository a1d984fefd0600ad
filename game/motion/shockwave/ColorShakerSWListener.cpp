/*
 * Blends the renderer's material colour from the one read in Awake towards shakeColor and back as
 * a tween runs. Each shock ends the tween still active before starting its own, so two flashes do
 * not write the colour together. OnDestroy kills whatever is left.
 */
#include "game/motion/shockwave/ColorShakerSWListener.h"

#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace Veltrix::ShockWave
{
    void ColorShakerSWListener::Awake()
    {
        // Read once, before any flash: taking the current colour at each shock could make a
        // half-finished flash the new base.
        if (meshRenderer)
            initialColor = meshRenderer->GetMaterial().GetColor();
    }

    void ColorShakerSWListener::OnDestroy()
    {
        if (impactTween)
            impactTween->Kill();
        impactTween.reset();
    }

    void ColorShakerSWListener::ShockImpact(const Shock& shock, float distance)
    {
        if (!meshRenderer)
            return;
        if (impactTween && impactTween->IsActive())
        {
            // Completing may clear impactTween (its end callback): hold the tween meanwhile.
            std::shared_ptr<Engine::Tweener> running = impactTween;
            running->Complete();
        }
        // The flash shows the falloff only; the multipliers are for pushes and punches.
        float strength = shock.Preset->Falloff(distance);
        // The callback captures copies instead of this, so it does not touch the listener's
        // fields; edits to them take effect from the next shock.
        Engine::Ref<Engine::MeshRenderer> renderer = meshRenderer;
        Engine::Color from = initialColor;
        Engine::Color to = shakeColor;
        Engine::AnimationCurve curve = shakeCurve;
        impactTween = Engine::Tweens::Value(0.0f, 1.0f, shakeDuration,
                                            [renderer, from, to, curve, strength](float t)
                                            {
                                                if (!renderer)
                                                    return;
                                                // Clamping keeps the blend between both colours even
                                                // if curve or falloff exceeds 1. An amount of 0.5
                                                // from white to red gives (1, 0.5, 0.5).
                                                float amount = std::clamp(curve.Evaluate(t) * strength, 0.0f, 1.0f);
                                                renderer->GetMaterial().SetColor(
                                                    Engine::Color{from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
                                                                  from.b + (to.b - from.b) * amount, from.a + (to.a - from.a) * amount});
                                            });
        impactTween->SetTarget(&GetGameObject());
    }
}
