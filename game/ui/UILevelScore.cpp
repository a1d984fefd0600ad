#include "game/ui/UILevelScore.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/motion/NumericFormat.h"
#include "game/ui/ICoinsFlight.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
    // Coins never wrap past the largest count.
    void AddCoins(int amount)
    {
        SaveLoadData* data = SLS::Data();
        if (data == nullptr || amount <= 0)
            return;
        long long total = static_cast<long long>(data->Game.Coins.Value()) + amount;
        data->Game.Coins.SetValue(static_cast<int>(std::min<long long>(total, INT_MAX)));
    }

    // Pays its award when the flight arrives, or when the flight is dropped on the way (its level
    // unloaded mid-flight): either way exactly once.
    struct FlightCredit
    {
        std::function<void()> pay;
        ~FlightCredit()
        {
            if (pay)
                pay();
        }
    };
}

namespace Morvane::UI
{
    std::string UILevelScore::Formatted(float value, const std::string& format) const
    {
        return Veltrix::NumericFormat::Format(value, format);
    }

    void UILevelScore::SetTextScore(float value)
    {
        textScore = value;
        if (Engine::Text* label = scoreText.Get())
            label->SetText(Formatted(value, scoreTextFormat));
    }

    void UILevelScore::SetScore(float value)
    {
        score = value;
        if (!awards.empty() && !awards.back()->read && !awards.back()->paid)
        {
            awards.back()->valueSet = true;
            awards.back()->value = value;
        }
    }

    void UILevelScore::ResetScore() { score = 0.0f; }

    void UILevelScore::ResetScoreText() { SetTextScore(0.0f); }

    void UILevelScore::SetCoinsFlight(ICoinsFlight* flight, Engine::Component* owner)
    {
        coinsFlight = flight;
        flightOwner = owner;
    }

    void UILevelScore::AnimateScore(float delay)
    {
        // Awards already paid are done with.
        std::erase_if(awards, [](const std::shared_ptr<Award>& award) { return award->paid; });
        auto award = std::make_shared<Award>();
        awards.push_back(award);
        StartRoutine(AnimationCoroutine(delay, award));
    }

    void UILevelScore::Credit(const std::shared_ptr<Award>& award)
    {
        if (award->paid)
            return;
        award->paid = true;
        AddCoins(static_cast<int>(std::trunc(award->valueSet ? award->value : score)));
    }

    void UILevelScore::CreditPending()
    {
        for (const auto& award : awards)
            Credit(award);
        awards.clear();
        StopAllRoutines();
        Engine::Tweens::Kill(this);
    }

    Engine::Routine UILevelScore::AnimationCoroutine(float delay, std::shared_ptr<Award> award)
    {
        ResetScoreText();
        co_await Engine::WaitSeconds{delay};
        if (award->paid)
            co_return;
        if (!award->valueSet)
        {
            award->valueSet = true;
            award->value = score;
        }
        award->read = true;
        Engine::Ref<UILevelScore> self(this);
        auto tween = Engine::Tweens::To([self] { return self.Get() != nullptr ? self->textScore : 0.0f; },
                                        [self](float value)
                                        {
                                            if (UILevelScore* live = self.Get())
                                                live->SetTextScore(value);
                                        },
                                        award->value, scoreAnimationTime);
        tween->SetTarget(this);
        tween->OnComplete(
            [self, award]
            {
                UILevelScore* live = self.Get();
                if (live == nullptr || award->paid)
                    return;
                // From here the award belongs to the flight.
                award->paid = true;
                int amount = static_cast<int>(std::trunc(award->value));
                auto credit = std::make_shared<FlightCredit>();
                credit->pay = [amount] { AddCoins(amount); };
                ICoinsFlight* flight = live->flightOwner.Get() != nullptr ? live->coinsFlight : nullptr;
                if (flight == nullptr)
                    return;  // no flight in this level: the credit pays as it goes
                glm::vec2 spawn(0.0f);
                if (Engine::GameObject* image = live->scoreImage.Get())
                    if (auto* rect = image->GetComponent<Engine::RectTransform>())
                        spawn = rect->ScreenRect().Center();
                flight->FlyCoins(spawn, live->flightCoins,
                                 [credit]
                                 {
                                     if (credit->pay)
                                     {
                                         auto pay = std::move(credit->pay);
                                         credit->pay = nullptr;
                                         pay();
                                     }
                                 });
            });
    }
}
