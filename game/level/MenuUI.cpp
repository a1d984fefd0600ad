#include "game/level/MenuUI.h"

#include "game/core/flow/GameC.h"
#include "game/hud/LevelUI.h"
#include "game/trade/CoinsAnimator.h"
#include "game/ui/CoinsUI.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LoseUI.h"
#include "game/ui/WinUI.h"

void MenuUI::Reflect(Engine::TypeBuilder<MenuUI>& type)
{
    type.Field("uiHolder", &MenuUI::uiHolder)
        .Field("winUI", &MenuUI::winUI)
        .Field("loseUI", &MenuUI::loseUI)
        .Field("levelUI", &MenuUI::levelUI)
        .Field("coinsUI", &MenuUI::coinsUI);
}

void MenuUI::Start()
{
    if (GameC* game = GameC::Instance())
        initSubscription = Engine::Subscription(game->OnInitCompleted, [this] { Init(); });
}

void MenuUI::OnDestroy()
{
    initSubscription.Release();
    levelEndSubscription.Release();
    screenHiddenSubscription.Release();
}

void MenuUI::Init()
{
    if (GameC* game = GameC::Instance())
        levelEndSubscription = Engine::Subscription(game->OnLevelEnd, [this](bool won) { OnLevelEnd(won); });
}

void MenuUI::OnLevelEnd(bool playerWon)
{
    ++levelEnds;
    Morvane::UI::BaseEndScreenUI* shown = playerWon ? static_cast<Morvane::UI::BaseEndScreenUI*>(winUI.Get()) : loseUI.Get();
    Morvane::UI::BaseEndScreenUI* other = playerWon ? static_cast<Morvane::UI::BaseEndScreenUI*>(loseUI.Get()) : winUI.Get();
    if (shown == nullptr)
        return;
    // A second level end while a screen is up replaces it.
    if (other != nullptr && other->IsShown())
        other->HideInstant();
    // The score's coins fly into this level's counter.
    CoinsAnimator* flight = CoinsAnimator::InstanceOrNull();
    shown->SetCoinsFlight(flight, flight);
    shown->Show();
    // The character stands still while a screen is up; the stick comes back when it has gone
    // (a new level brings its own).
    if (::LevelUI* hud = ::LevelUI::InstanceOrNull())
        hud->TurnInput(false);
    Engine::Ref<Morvane::UI::CoinsUI> counter(coinsUI.Get());
    if (Morvane::UI::CoinsUI* coins = counter.Get())
        coins->Show();
    screenHiddenSubscription = Engine::Subscription(shown->OnHide,
                                                    [counter]
                                                    {
                                                        // The coins stay in view over the screen until it has gone.
                                                        if (Morvane::UI::CoinsUI* live = counter.Get())
                                                            live->HideInstant();
                                                        if (::LevelUI* hud = ::LevelUI::InstanceOrNull())
                                                            hud->TurnInput(true);
                                                    });
}
