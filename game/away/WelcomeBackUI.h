#pragma once

#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/AnimatedPanelsScreenUI.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>

// The welcome-back pop-up: how long the player was away, what the base earned, and the collect
// and double-reward buttons. It drives the animated screen on the same panel.
class WelcomeBackUI : public Engine::Component
{
public:
    // The player chose to collect; true when the double reward was asked for.
    Engine::Event<bool> OnCollectPressed;

    void Start() override;

    void Show(int64_t awaySeconds, int64_t countedSeconds, int coins, float capMinutes);
    void Hide();
    bool IsShown() const;
    void SetButtonsInteractable(bool value);
    // Where the collected coins take off, in screen pixels.
    glm::vec2 CoinsOrigin() const;

    Engine::Button* CollectButton() const { return collectButton.Get(); }
    Engine::Button* DoubleButton() const { return doubleButton.Get(); }
    Engine::Text* AwayLabel() const { return awayText.Get(); }
    Engine::Text* CoinsLabel() const { return coinsText.Get(); }

    // "离开了 1小时 20分钟"; days past a day, never more than 999 days, at least a minute.
    static std::string AwayText(int64_t seconds);

    static void Reflect(Engine::TypeBuilder<WelcomeBackUI>& type);

private:
    void Subscribe();

    Engine::Ref<Morvane::UI::AnimatedPanelsScreenUI> screen;
    Engine::Ref<Engine::Text> awayText;
    Engine::Ref<Engine::Text> coinsText;
    Engine::Ref<Engine::Text> capText;
    Engine::Ref<Engine::Button> collectButton;
    Engine::Ref<Engine::Button> doubleButton;
    std::string coinsFormat = "+{0}";
    std::string capFormat = "离线收益最多累计 {0}";

    Engine::Subscription collectSubscription;
    Engine::Subscription doubleSubscription;
};
