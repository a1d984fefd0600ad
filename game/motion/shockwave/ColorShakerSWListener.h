/*
 * Declares a listener that answers shocks with a colour flash. The reflected fields are its
 * settings, while initialColor and impactTween are runtime state that Awake and ShockImpact fill
 * in.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweener.h"
#include "game/motion/shockwave/ShockWaveListener.h"

#include <memory>

namespace Veltrix::ShockWave
{
    // Flashes a renderer's colour towards shakeColor along shakeCurve, scaled by the falloff.
    // A new shock first completes the running flash.
    class ColorShakerSWListener : public ShockWaveListener
    {
    public:
        void Awake() override;
        void OnDestroy() override;
        // The pointer is null before the first shock and may still hold a finished tween
        // afterwards, so both checks are needed.
        bool Shaking() const { return impactTween != nullptr && impactTween->IsActive(); }
        Engine::Color InitialColor() const { return initialColor; }

        static void Reflect(Engine::TypeBuilder<ColorShakerSWListener>& type)
        {
            ReflectListener(type);
            type.Field("meshRenderer", &ColorShakerSWListener::meshRenderer)
                .Field("shakeDuration", &ColorShakerSWListener::shakeDuration)
                .Field("shakeCurve", &ColorShakerSWListener::shakeCurve)
                .Field("shakeColor", &ColorShakerSWListener::shakeColor);
        }

    protected:
        void ShockImpact(const Shock& shock, float distance) override;

    private:
        Engine::Ref<Engine::MeshRenderer> meshRenderer;
        float shakeDuration = 2.0f;
        // Rises to full strength at a tenth of the flash and fades over the rest; with the default
        // duration of 2.0 the peak comes at 0.2.
        Engine::AnimationCurve shakeCurve = Engine::AnimationCurve(
            {Engine::Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Engine::Keyframe{0.1f, 1.0f, 0.0f, 0.0f}, Engine::Keyframe{1.0f, 0.0f, 0.0f, 0.0f}});
        Engine::Color shakeColor{1.0f, 0.0f, 0.0f, 1.0f};
        // White stands in until Awake reads the material, and remains if no renderer is set.
        Engine::Color initialColor{1.0f, 1.0f, 1.0f, 1.0f};
        std::shared_ptr<Engine::Tweener> impactTween;
    };
}
