#include "game/ui/LevelUI.h"

#include "game/core/flow/GameC.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/services/Taptic.h"

namespace Morvane::UI
{
    void LevelUI::Init()
    {
        BaseUIBehaviour::Init();
        if (Engine::Button* button = restartButton.Get())
            restartSubscription = Engine::Subscription(button->OnClick, [this] { OnRestartButtonClicked(); });
        if (GameC* game = GameC::Instance())
        {
            loadedSubscription = Engine::Subscription(game->OnLevelLoaded, [this](int scene) { OnLevelLoaded(scene); });
            startLoadingSubscription = Engine::Subscription(game->OnLevelStartLoading, [this](int level) { OnLevelStartLoading(level); });
        }
    }

    void LevelUI::OnLevelStartLoading(int)
    {
        if (Engine::Button* button = restartButton.Get())
            button->Interactable = false;
    }

    void LevelUI::OnLevelLoaded(int levelNumber)
    {
        if (Engine::Button* button = restartButton.Get())
            button->Interactable = true;
        SetLevel(levelNumber);
    }

    void LevelUI::SetLevel(int)
    {
        SaveLoadData* data = SLS::Data();
        Engine::Text* label = levelText.Get();
        if (data == nullptr || label == nullptr)
            return;
        std::string text = levelFormat;
        if (size_t at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, std::to_string(data->Game.Level.Value()));
        label->SetText(text);
    }

    void LevelUI::OnRestartButtonClicked()
    {
        if (GameC* game = GameC::Instance())
            game->RestartLevel();
        Taptic::Selection();
    }
}
