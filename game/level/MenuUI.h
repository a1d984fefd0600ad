#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/SceneSingleton.h"

namespace Morvane::UI
{
    class CoinsUI;
    class LevelUI;
    class LoseUI;
    class WinUI;
}

// The main scene's menu canvas: the level caption, the coins shown over the end screens, and the
// win and lose screens, one of which it shows when a level ends. It shows the UI framework's
// screens, so it is built into the top-level game library.
class MenuUI : public SceneSingleton<MenuUI>
{
public:
    void Start() override;
    void OnDestroy() override;
    void Init();
    void OnLevelEnd(bool playerWon);

    Engine::GameObject* UIHolder() const { return uiHolder.Get(); }
    Morvane::UI::CoinsUI* CoinsUI() const { return coinsUI.Get(); }
    Morvane::UI::WinUI* WinUI() const { return winUI.Get(); }
    Morvane::UI::LoseUI* LoseUI() const { return loseUI.Get(); }
    Morvane::UI::LevelUI* LevelUI() const { return levelUI.Get(); }
    int LevelEndsSeen() const { return levelEnds; }

    static void Reflect(Engine::TypeBuilder<MenuUI>& type);

private:
    Engine::Ref<Engine::GameObject> uiHolder;
    Engine::Ref<Morvane::UI::WinUI> winUI;
    Engine::Ref<Morvane::UI::LoseUI> loseUI;
    Engine::Ref<Morvane::UI::LevelUI> levelUI;
    Engine::Ref<Morvane::UI::CoinsUI> coinsUI;
    Engine::Subscription initSubscription;
    Engine::Subscription levelEndSubscription;
    Engine::Subscription screenHiddenSubscription;
    int levelEnds = 0;
};
