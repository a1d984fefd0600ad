#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/Sequence.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace Morvane::UI
{
    // Pulses a few objects whenever the stored coin count goes up; spending never pulses.
    class CoinsPulseUI : public Engine::Component
    {
    public:
        void Start() override;
        void Coins_OnValueChanged(int coinsCount);
        bool Pulsing() const { return sequence != nullptr && sequence->IsActive(); }

        static void Reflect(Engine::TypeBuilder<CoinsPulseUI>& type)
        {
            type.Field("pulseObjects", &CoinsPulseUI::pulseObjects)
                .Field("pulseMinMax", &CoinsPulseUI::pulseMinMax)
                .Field("pulseDuration", &CoinsPulseUI::pulseDuration);
        }

    private:
        std::vector<Engine::Ref<Engine::GameObject>> pulseObjects;
        glm::vec2 pulseMinMax{1.0f, 1.25f};
        float pulseDuration = 0.5f;
        int previousCoinsCount = 0;
        std::shared_ptr<Engine::Sequence> sequence;
        Engine::Subscription coinsSubscription;
    };
}
