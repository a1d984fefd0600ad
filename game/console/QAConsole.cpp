#include "game/console/QAConsole.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/core/flow/GameC.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

#include <charconv>
#include <limits>

#ifndef BRAINSQUEEZE_VERSION
#define BRAINSQUEEZE_VERSION "unknown"
#endif

void QAConsole::Reflect(Engine::TypeBuilder<QAConsole>& type)
{
    type.Field("content", &QAConsole::content)
        .Field("canvas", &QAConsole::canvas)
        .Field("showQAConsoleButton", &QAConsole::showQAConsoleButton)
        .Field("levelInputField", &QAConsole::levelInputField)
        .Field("loadLevelButton", &QAConsole::loadLevelButton)
        .Field("levelNameText", &QAConsole::levelNameText)
        .Field("levelNumberText", &QAConsole::levelNumberText)
        .Field("buildVersionText", &QAConsole::buildVersionText)
        .Field("addCoinsButton", &QAConsole::addCoinsButton)
        .Field("removeCoinsButton", &QAConsole::removeCoinsButton)
        .Field("coinAmount", &QAConsole::coinAmount)
        .Field("showFPSButton", &QAConsole::showFPSButton)
        .Field("FPSCounter", &QAConsole::fpsCounter)
        .Field("winLevelButton", &QAConsole::winLevelButton)
        .Field("loseLevelButton", &QAConsole::loseLevelButton)
        .Field("toggleMenuUIButton", &QAConsole::toggleMenuUIButton)
        .Field("toggleMenuUIText", &QAConsole::toggleMenuUIText)
        .Field("menuUIHolder", &QAConsole::menuUIHolder)
        .Field("isOpen", &QAConsole::isOpen);
}

void QAConsole::Start()
{
    Engine::Ref<QAConsole> self(this);
    struct Binding
    {
        Engine::Button* Button;
        void (QAConsole::*Handler)();
    };
    const Binding bindings[ButtonCount] = {
        {loadLevelButton.Get(), &QAConsole::LoadLevel},      {showQAConsoleButton.Get(), &QAConsole::ToggleConsole},
        {addCoinsButton.Get(), &QAConsole::AddCoins},        {removeCoinsButton.Get(), &QAConsole::ClearCoins},
        {showFPSButton.Get(), &QAConsole::ToggleFPSCounter}, {winLevelButton.Get(), &QAConsole::WinLevel},
        {loseLevelButton.Get(), &QAConsole::LoseLevel},      {toggleMenuUIButton.Get(), &QAConsole::ToggleMenuUI},
    };
    for (int i = 0; i < ButtonCount; ++i)
    {
        if (bindings[i].Button == nullptr)
            continue;
        auto handler = bindings[i].Handler;
        clicks[i] = Engine::Subscription(bindings[i].Button->OnClick,
                                         [self, handler]
                                         {
                                             if (QAConsole* live = self.Get())
                                                 (live->*handler)();
                                         });
    }
}

void QAConsole::OnDestroy()
{
    for (auto& click : clicks)
        click.Release();
}

void QAConsole::Show()
{
    if (Engine::Canvas* surface = canvas.Get())
        surface->SetEnabled(true);
}

void QAConsole::Hide()
{
    // A hidden field must not go on taking the keyboard's typing.
    if (Engine::InputField* field = levelInputField.Get())
        field->EndEdit();
    if (Engine::Canvas* surface = canvas.Get())
        surface->SetEnabled(false);
}

bool QAConsole::IsShown() const
{
    Engine::Canvas* surface = canvas.Get();
    return surface != nullptr && surface->IsActiveAndEnabled();
}

void QAConsole::ToggleConsole()
{
    isOpen = !isOpen;
    if (Engine::GameObject* root = content.Get())
        root->SetActive(isOpen);
    if (isOpen)
        ShowInformation();
}

void QAConsole::ShowInformation()
{
    Engine::World& world = GetWorld();
    if (world.SceneCount() > 1)
    {
        if (Engine::Scene* level = world.GetSceneAt(1))
        {
            if (Engine::Text* name = levelNameText.Get())
                name->SetText("SCENE NAME: " + level->Name());
            if (Engine::Text* number = levelNumberText.Get())
                number->SetText("SCENE NUMBER IN BUILD: " + std::to_string(level->BuildIndex()));
        }
    }
    if (Engine::Text* version = buildVersionText.Get())
        version->SetText(std::string("BUILD VERSION: ") + BRAINSQUEEZE_VERSION);
}

std::optional<int> QAConsole::ParseLevel(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars takes no '+': accept one as int.Parse does.
    if (*begin == '+')
        ++begin;
    int value = 0;
    auto [stop, failed] = std::from_chars(begin, end, value);
    if (failed != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

void QAConsole::LoadLevel()
{
    Engine::InputField* field = levelInputField.Get();
    std::optional<int> level = field != nullptr ? ParseLevel(field->GetText()) : std::nullopt;
    if (!level)
        return;
    CloseContent();
    if (SaveLoadData* data = SLS::Data())
        data->Game.Level.SetValue(*level);
    // Saves, then covers the screen and reloads through the fader.
    if (GameC* game = GameC::Instance())
        game->LoadLevel();
}

void QAConsole::AddCoins()
{
    if (SaveLoadData* data = SLS::Data())
    {
        // Far past any price, the count stops at the largest coin amount instead of wrapping round.
        int64_t sum = static_cast<int64_t>(data->Game.Coins.Value()) + coinAmount;
        sum = std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max());
        data->Game.Coins.SetValue(static_cast<int>(sum));
    }
}

void QAConsole::ClearCoins()
{
    if (SaveLoadData* data = SLS::Data())
        data->Game.Coins.SetValue(0);
}

void QAConsole::ToggleFPSCounter()
{
    if (Engine::GameObject* counter = fpsCounter.Get())
        counter->SetActive(!counter->ActiveSelf());
}

void QAConsole::CloseContent()
{
    isOpen = false;
    if (Engine::InputField* field = levelInputField.Get())
        field->EndEdit();
    if (Engine::GameObject* root = content.Get())
        root->SetActive(false);
}

// The end screen is the player's from here: the panel would cover its buttons.
void QAConsole::WinLevel()
{
    CloseContent();
    if (GameC* game = GameC::Instance())
        game->LevelEnd(true);
}

void QAConsole::LoseLevel()
{
    CloseContent();
    if (GameC* game = GameC::Instance())
        game->LevelEnd(false);
}

void QAConsole::ToggleMenuUI()
{
    Engine::GameObject* holder = menuUIHolder.Get();
    if (holder == nullptr)
        return;
    bool hide = holder->ActiveSelf();
    if (Engine::Text* caption = toggleMenuUIText.Get())
        caption->SetText(hide ? ShowUICaption : HideUICaption);
    holder->SetActive(!hide);
}
