#include "game/ui/CoinsUI.h"

#include "engine/core/GameObject.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

#include <charconv>
#include <string_view>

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
        // The event reports changes only, so the current count is written here once.
        SetCoinsText(data->Game.Coins.Value());
    }

    void CoinsUI::SetCoinsText(int coinsCount)
    {
        Engine::Text* label = coinsText.Get();
        if (label == nullptr)
            return;
        // Formatted on the stack: the counter changes with every coin that lands.
        char digits[16];
        auto written = std::to_chars(digits, digits + sizeof digits, coinsCount);
        label->SetText(std::string_view(digits, static_cast<size_t>(written.ptr - digits)));
    }

    glm::vec3 CoinsUI::CoinsIconPosition() const
    {
        Engine::Image* icon = coinsIcon.Get();
        // Without an icon the world origin is returned.
        return icon != nullptr ? icon->GetTransform().Position() : glm::vec3(0.0f);
    }
}
