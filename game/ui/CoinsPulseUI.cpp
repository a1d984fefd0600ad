#include "game/ui/CoinsPulseUI.h"

#include "engine/tween/Tweens.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

namespace Morvane::UI
{
    void CoinsPulseUI::Start()
    {
        SaveLoadData* data = SLS::Data();
        if (data == nullptr)
            return;
        coinsSubscription = Engine::Subscription(data->Game.Coins.OnValueChanged, [this](int coins) { Coins_OnValueChanged(coins); });
        previousCoinsCount = data->Game.Coins.Value();
    }

    void CoinsPulseUI::Coins_OnValueChanged(int coinsCount)
    {
        if (coinsCount > previousCoinsCount)
        {
            if (sequence != nullptr)
                sequence->Kill(false);
            sequence = Engine::Tweens::CreateSequence();
            for (const auto& object : pulseObjects)
                if (Engine::GameObject* target = object.Get())
                {
                    target->GetTransform().SetLocalScale(glm::vec3(pulseMinMax.x));
                    auto scale = Engine::Tweens::Scale(target->GetTransform(), pulseMinMax.y, pulseDuration);
                    scale->SetEase(Engine::Ease::OutElastic);
                    sequence->Join(scale);
                }
        }
        previousCoinsCount = coinsCount;
    }
}
