#pragma once

#include "engine/core/Object.h"
#include "game/devtools/autoplay/AutoplayGoal.h"
#include "game/devtools/autoplay/AutoplaySettings.h"
#include "game/devtools/autoplay/AutoplaySnapshot.h"
#include "game/devtools/autoplay/PadCooldowns.h"

namespace Engine
{
    class Button;
}
class AutoplayPerception;
class PopUpUI;

// What to tap on an open panel, if anything.
struct AutoplayPanelTap
{
    Engine::Button* Button = nullptr;
    // No way out answers: the dimmed screen's corner.
    bool Corner = false;
    bool Purchase = false;
};

// The built-in player's mind: from what it sees it picks the goal, in order: pay the next
// extractor when the coins cover what is left of its price, hire, buy the cheapest upgrade when
// rich, and otherwise run the loop: hunt, come home, drop the catch at the collector, pick up
// bottles, deliver them and collect the money. It also decides what to tap on a panel.
class AutoplayPlanner
{
public:
    AutoplayPlanner(const AutoplaySettings& settings, bool trace) : settings(settings), trace(trace) {}

    const AutoplayGoal& Goal() const { return goal; }
    const PadCooldowns& Cooldowns() const { return cooldowns; }
    void Reset();

    bool StillDoing(const AutoplaySnapshot& seen);
    AutoplayTask Choose(const AutoplaySnapshot& seen) const;
    void Begin(AutoplayTask next, const AutoplaySnapshot& seen, const AutoplayPerception& perception);

    // The welcome-back pop-up covers the level: collect, as a returning player does first.
    Engine::Button* OnWelcomeBack(const AutoplaySnapshot& seen);
    void NoWelcomeBack() { welcomeBackSeen = -1.0; }
    AutoplayPanelTap OnPanel(PopUpUI& panel, const AutoplaySnapshot& seen, AutoplayPerception& perception);
    // No panel is open (any more).
    void NoPanel();

private:
    bool PadProgress(int value, const AutoplaySnapshot& seen);
    bool Rich(int price, const AutoplaySnapshot& seen) const;
    bool MustRetreat(const AutoplaySnapshot& seen) const;
    bool Cooling(const Engine::GameObject* pad, const AutoplaySnapshot& seen) const { return cooldowns.Cooling(pad, seen.Now); }
    void Cool(Engine::GameObject* pad, const AutoplaySnapshot& seen) { cooldowns.Cool(pad, seen.Now, settings.ShopCooldownSeconds); }

    const AutoplaySettings& settings;
    bool trace = false;
    AutoplayGoal goal;
    PadCooldowns cooldowns;
    double taskStarted = 0.0;
    double lastChange = 0.0;
    int watchedValue = 0;
    bool upgradeBought = false;

    Engine::Ref<PopUpUI> openPanel;
    double panelOpened = 0.0;
    double nextPanelTap = 0.0;
    double welcomeBackSeen = -1.0;  // when the welcome-back pop-up was seen open, or -1
    int tabTries = 0;
};
