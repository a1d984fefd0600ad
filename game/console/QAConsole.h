#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

#include <optional>
#include <string>

// The testers' console: scene and build lines, a level jump, coins added or cleared, the frame
// counter, a forced win or loss, and the game's UI hidden or shown.
class QAConsole : public Engine::Component
{
public:
    static constexpr const char* ShowUICaption = "Show UI";
    static constexpr const char* HideUICaption = "Hide UI";

    void Start() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    void ToggleConsole();
    void ShowInformation();
    void LoadLevel();
    void AddCoins();
    void ClearCoins();
    void ToggleFPSCounter();
    void WinLevel();
    void LoseLevel();
    void ToggleMenuUI();

    bool IsOpen() const { return isOpen; }
    bool IsShown() const;
    // The whole text as a decimal integer (an optional sign, digits, nothing else), in range.
    static std::optional<int> ParseLevel(const std::string& text);

    static void Reflect(Engine::TypeBuilder<QAConsole>& type);

private:
    void CloseContent();

    Engine::Ref<Engine::GameObject> content;
    Engine::Ref<Engine::Canvas> canvas;
    Engine::Ref<Engine::Button> showQAConsoleButton;
    Engine::Ref<Engine::InputField> levelInputField;
    Engine::Ref<Engine::Button> loadLevelButton;
    Engine::Ref<Engine::Text> levelNameText;
    Engine::Ref<Engine::Text> levelNumberText;
    Engine::Ref<Engine::Text> buildVersionText;
    Engine::Ref<Engine::Button> addCoinsButton;
    Engine::Ref<Engine::Button> removeCoinsButton;
    int coinAmount = 1000;
    Engine::Ref<Engine::Button> showFPSButton;
    Engine::Ref<Engine::GameObject> fpsCounter;
    Engine::Ref<Engine::Button> winLevelButton;
    Engine::Ref<Engine::Button> loseLevelButton;
    Engine::Ref<Engine::Button> toggleMenuUIButton;
    Engine::Ref<Engine::Text> toggleMenuUIText;
    // The menu's UI holder, the same object MenuUI holds, set in the scene.
    Engine::Ref<Engine::GameObject> menuUIHolder;
    bool isOpen = false;

    static constexpr int ButtonCount = 8;
    Engine::Subscription clicks[ButtonCount];
};
