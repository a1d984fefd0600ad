#include "game/away/WelcomeBackUI.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace
{
    std::string Format(const std::string& format, const std::string& value)
    {
        std::string out = format;
        if (auto at = out.find("{0}"); at != std::string::npos)
            out.replace(at, 3, value);
        return out;
    }

    std::string Duration(int64_t seconds)
    {
        constexpr int64_t maxSeconds = 999LL * 24 * 3600;
        seconds = std::clamp<int64_t>(seconds, 0, maxSeconds);
        int64_t minutes = seconds / 60;
        int64_t hours = minutes / 60;
        int64_t days = hours / 24;
        // A zero second part is left out: "2小时", not "2小时 0分钟".
        if (days > 0)
            return std::to_string(days) + "天" + (hours % 24 > 0 ? " " + std::to_string(hours % 24) + "小时" : "");
        if (hours > 0)
            return std::to_string(hours) + "小时" + (minutes % 60 > 0 ? " " + std::to_string(minutes % 60) + "分钟" : "");
        return std::to_string(std::max<int64_t>(minutes, 1)) + "分钟";
    }
}

void WelcomeBackUI::Reflect(Engine::TypeBuilder<WelcomeBackUI>& type)
{
    type.Field("screen", &WelcomeBackUI::screen)
        .Field("awayText", &WelcomeBackUI::awayText)
        .Field("coinsText", &WelcomeBackUI::coinsText)
        .Field("capText", &WelcomeBackUI::capText)
        .Field("collectButton", &WelcomeBackUI::collectButton)
        .Field("doubleButton", &WelcomeBackUI::doubleButton)
        .Field("coinsFormat", &WelcomeBackUI::coinsFormat)
        .Field("capFormat", &WelcomeBackUI::capFormat);
}

std::string WelcomeBackUI::AwayText(int64_t seconds) { return "离开了 " + Duration(seconds); }

void WelcomeBackUI::Start() { Subscribe(); }

void WelcomeBackUI::Subscribe()
{
    if (Engine::Button* button = collectButton.Get())
        collectSubscription = Engine::Subscription(button->OnClick, [this] { OnCollectPressed.Invoke(false); });
    if (Engine::Button* button = doubleButton.Get())
        doubleSubscription = Engine::Subscription(button->OnClick, [this] { OnCollectPressed.Invoke(true); });
}

void WelcomeBackUI::Show(int64_t awaySeconds, int64_t countedSeconds, int coins, float capMinutes)
{
    if (Engine::Text* text = awayText.Get())
        text->SetText(AwayText(awaySeconds));
    if (Engine::Text* text = coinsText.Get())
        text->SetText(Format(coinsFormat, std::to_string(coins)));
    if (Engine::Text* text = capText.Get())
    {
        // Only worth saying when the cap cut the absence short.
        bool capped = countedSeconds < awaySeconds;
        text->GetGameObject().SetActive(capped);
        text->SetText(Format(capFormat, Duration(static_cast<int64_t>(capMinutes * 60.0f))));
    }
    SetButtonsInteractable(true);
    if (auto* panel = screen.Get())
        panel->Show();
}

void WelcomeBackUI::Hide()
{
    SetButtonsInteractable(false);
    if (auto* panel = screen.Get())
        panel->Hide();
}

bool WelcomeBackUI::IsShown() const
{
    auto* panel = screen.Get();
    return panel != nullptr && panel->IsShown();
}

void WelcomeBackUI::SetButtonsInteractable(bool value)
{
    for (Engine::Button* button : {collectButton.Get(), doubleButton.Get()})
        if (button != nullptr)
            button->Interactable = value;
}

glm::vec2 WelcomeBackUI::CoinsOrigin() const
{
    Engine::Text* text = coinsText.Get();
    auto* rect = text != nullptr ? text->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
    return rect != nullptr ? rect->ScreenRect().Center() : glm::vec2(0.0f);
}
