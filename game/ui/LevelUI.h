#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseUIBehaviour.h"

#include <string>

namespace Morvane::UI
{
    // The level caption ("Level 3") with a restart button, which is off while a level loads.
    class LevelUI : public BaseUIBehaviour
    {
    public:
        void Init() override;
        void OnLevelStartLoading(int levelNumber);
        void OnLevelLoaded(int levelNumber);
        // Shows the stored level; the argument (a scene number) is ignored.
        void SetLevel(int sceneNumber);
        void OnRestartButtonClicked();

        Engine::Button* RestartButton() const { return restartButton.Get(); }
        Engine::Text* LevelText() const { return levelText.Get(); }

        static void Reflect(Engine::TypeBuilder<LevelUI>& type)
        {
            ReflectPanel(type);
            type.Field("levelText", &LevelUI::levelText)
                .Field("levelFormat", &LevelUI::levelFormat)
                .Field("restartButton", &LevelUI::restartButton);
        }

    private:
        Engine::Ref<Engine::Text> levelText;
        std::string levelFormat = "Level {0}";
        Engine::Ref<Engine::Button> restartButton;
        Engine::Subscription restartSubscription;
        Engine::Subscription loadedSubscription;
        Engine::Subscription startLoadingSubscription;
    };
}
