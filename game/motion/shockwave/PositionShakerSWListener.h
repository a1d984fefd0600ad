#pragma once

#include "engine/tween/Tweener.h"
#include "game/motion/shockwave/ShockWaveListener.h"

#include <memory>

namespace Veltrix::ShockWave
{
    // Punches a model's position away from the epicentre (or along punchDirection when set) and
    // lets it swing back to where it was made. A new shock first completes the running punch.
    class PositionShakerSWListener : public ShockWaveListener
    {
    public:
        static constexpr float debugLineDuration = 1.0f;

        void Awake() override;
        void OnDestroy() override;
        bool Punching() const { return impactTween != nullptr && impactTween->IsActive(); }
        glm::vec3 InitialLocalPosition() const { return initialLocalPosition; }

        static void Reflect(Engine::TypeBuilder<PositionShakerSWListener>& type)
        {
            ReflectListener(type);
            type.Field("impactedModel", &PositionShakerSWListener::impactedModel)
                .Field("punchDirection", &PositionShakerSWListener::punchDirection)
                .Field("punchDuration", &PositionShakerSWListener::punchDuration)
                .Field("punchVibrato", &PositionShakerSWListener::punchVibrato)
                .Field("punchCurve", &PositionShakerSWListener::punchCurve);
        }

    protected:
        void ShockImpact(const Shock& shock, float distance) override;

    private:
        Engine::Ref<Engine::GameObject> impactedModel;
        glm::vec3 punchDirection{0.0f};
        float punchDuration = 2.0f;
        int punchVibrato = 5;
        Engine::AnimationCurve punchCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        glm::vec3 initialLocalPosition{0.0f};
        std::shared_ptr<Engine::Tweener> impactTween;
    };
}
