#include "game/ui/CoinsUI.h"

#include "engine/core/GameObject.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

#include <string>

namespace Morvane::UI
{
    void CoinsUI::Start()
    {
        BaseUIBehaviour::Start();
        Init();
    }

    void CoinsUI::Init()
    {
        BaseUIBehaviour::Init();
        SaveLoadData* data = SLS::Data();
        if (data == nullptr)
            return;
        // Assigning replaces an earlier binding, so a second Init never counts twice.
        coinsSubscription = Engine::Subscription(data->Game.Coins.OnValueChanged, [this](int coins) { SetCoinsText(coins); });
        SetCoinsText(data->Game.Coins.Value());
    }

    void CoinsUI::SetCoinsText(int coinsCount)
    {
        if (Engine::Text* label = coinsText.Get())
            label->SetText(std::to_string(coinsCount));
    }

    glm::vec3 CoinsUI::CoinsIconPosition() const
    {
        Engine::Image* icon = coinsIcon.Get();
        return icon != nullptr ? icon->GetTransform().Position() : glm::vec3(0.0f);
    }
}
