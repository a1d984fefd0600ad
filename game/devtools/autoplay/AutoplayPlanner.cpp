#include "game/devtools/autoplay/AutoplayPlanner.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/devtools/autoplay/AutoplayPerception.h"
#include "game/hud/PopUpUI.h"
#include "game/production/Extractor.h"

#include <algorithm>
#include <cstdio>
#include <limits>

void AutoplayPlanner::Reset()
{
    goal.Task = AutoplayTask::Wait;
    goal.Pad.Reset();
    goal.Machine.Reset();
    goal.Upgrade = nullptr;
    openPanel.Reset();
}

// A pad task is over once what it moves (coins, bottles, zombies) has stopped changing.
bool AutoplayPlanner::PadProgress(int value, const AutoplaySnapshot& seen)
{
    const double now = seen.Now;
    if (value != watchedValue)
    {
        watchedValue = value;
        lastChange = now;
    }
    if (!seen.Arrived)
        lastChange = std::max(lastChange, now - 0.5);
    if (now - lastChange < settings.IdleSeconds)
        return true;
    // Nothing moves on this pad any more: step off and try it again later, as a player would.
    Cool(goal.Pad.Get(), seen);
    return false;
}

// Rich: the price is small beside the coins, and buying leaves enough towards the next extractor.
bool AutoplayPlanner::Rich(int price, const AutoplaySnapshot& seen) const
{
    const int coins = seen.Coins;
    int remaining = seen.HasSave && seen.PayPad != nullptr ? seen.ExtractorPrice : 0;
    return coins >= settings.RichFactor * static_cast<float>(price) &&
           static_cast<float>(coins - price) >= settings.ExtractorReserve * static_cast<float>(remaining);
}

bool AutoplayPlanner::MustRetreat(const AutoplaySnapshot& seen) const
{
    return seen.PlayerZone == Zone::Hunt && seen.HasHealth && seen.MaxHealth > 0 &&
           static_cast<float>(seen.Health) <= settings.RetreatHealth * static_cast<float>(seen.MaxHealth);
}

bool AutoplayPlanner::StillDoing(const AutoplaySnapshot& seen)
{
    const double now = seen.Now;
    const double age = now - taskStarted;
    const AutoplayTask task = goal.Task;
    if (age > (task == AutoplayTask::Hunt || task == AutoplayTask::GoHome ? 3.0 : 1.0) * settings.TaskTimeoutSeconds)
        return false;
    switch (task)
    {
    case AutoplayTask::Wait:
        return age < 1.0;
    case AutoplayTask::PayExtractor:
        return seen.GoalPad != nullptr && seen.PayPad == seen.GoalPad && seen.HasSave && seen.ExtractorPrice > 0 && seen.Coins > 0 &&
               PadProgress(seen.Coins, seen);
    case AutoplayTask::Hire:
        return seen.GoalPad != nullptr && seen.GoalPadActive && seen.Coins > 0 && PadProgress(seen.Coins, seen);
    case AutoplayTask::Upgrade:
        if (seen.GoalPad == nullptr || (upgradeBought && openPanel.Get() == nullptr))
            return false;
        if (seen.Arrived && now - lastChange > 4.0 && openPanel.Get() == nullptr)
        {
            // Stood there and nothing opened: not a pad worth trying for a while.
            Cool(goal.Pad.Get(), seen);
            return false;
        }
        if (!seen.Arrived)
            lastChange = now;
        return true;
    case AutoplayTask::DropZombies:
        return !seen.ZombiesEmpty && PadProgress(seen.ZombiesCarried, seen);
    case AutoplayTask::PickUpBottles:
        return seen.GoalMachineHasBottles && !seen.ProductsFull && PadProgress(seen.Products, seen);
    case AutoplayTask::Deliver:
        return !seen.ProductsEmpty && PadProgress(seen.Products, seen);
    case AutoplayTask::CollectMoney:
        return seen.HasMoney && !seen.MoneyEmpty && PadProgress(seen.Money, seen);
    case AutoplayTask::Hunt:
        if (!seen.HasHunter || (seen.PlayerZone == Zone::Hunt && !seen.AmmoLeft))
            return false;
        // Zombies still on the back (the collector had no room) count towards the strength limit.
        if (seen.HunterCarried + seen.ZombiesCarried >= seen.CarryLimit || MustRetreat(seen))
            return false;
        return seen.Prey != nullptr;
    case AutoplayTask::GoHome:
        return seen.PlayerZone == Zone::Hunt;
    }
    return false;
}

AutoplayTask AutoplayPlanner::Choose(const AutoplaySnapshot& seen) const
{
    const bool prey = seen.Prey != nullptr;
    if (seen.PlayerZone == Zone::Hunt)
    {
        if (!seen.HasHunter || !prey || !seen.AmmoLeft || seen.HunterCarried + seen.ZombiesCarried >= seen.CarryLimit || MustRetreat(seen))
            return AutoplayTask::GoHome;
        return AutoplayTask::Hunt;
    }

    const int coins = seen.Coins;
    if (seen.HasSave && seen.PayPad != nullptr)
    {
        int remaining = seen.ExtractorPrice;
        if (remaining > 0 && coins >= remaining)
            return AutoplayTask::PayExtractor;
    }
    if (seen.HirePad != nullptr)
        return AutoplayTask::Hire;
    if (seen.Upgrade.Property != nullptr && Rich(seen.Upgrade.Price, seen))
        return AutoplayTask::Upgrade;
    auto open = [&](Engine::GameObject* pad) { return pad == nullptr || !Cooling(pad, seen); };
    if (!seen.ZombiesEmpty && !Cooling(seen.CollectorPad, seen))
        return AutoplayTask::DropZombies;
    if (!seen.ProductsFull && seen.BottleMachine != nullptr)
        return AutoplayTask::PickUpBottles;
    if (!seen.ProductsEmpty && seen.HasSeller && open(seen.DeliverPad))
        return AutoplayTask::Deliver;
    if (seen.HasSeller && seen.HasMoney && !seen.MoneyEmpty && open(seen.MoneyPad))
        return AutoplayTask::CollectMoney;
    // Ammunition is loaded on the way out, so an empty gun in the base is no reason to stay. The
    // gate lets no one carrying bottles through: those waiting for room at a full sell point go first.
    if (prey && seen.ProductsEmpty && seen.ZombiesCarried < seen.CarryLimit)
        return AutoplayTask::Hunt;
    return AutoplayTask::Wait;
}

void AutoplayPlanner::Begin(AutoplayTask next, const AutoplaySnapshot& seen, const AutoplayPerception& perception)
{
    if (trace && next != goal.Task)
        std::fprintf(stderr, "[autoplay %.1f] %s -> %s at (%.1f, %.1f) coins %d\n", seen.Now, AutoplayTaskName(goal.Task),
                     AutoplayTaskName(next), seen.Position.x, seen.Position.z, seen.Coins);
    goal = AutoplayGoal{};
    goal.Task = next;
    taskStarted = seen.Now;
    lastChange = taskStarted;
    watchedValue = std::numeric_limits<int>::min();
    upgradeBought = false;
    openPanel.Reset();

    switch (next)
    {
    case AutoplayTask::PayExtractor:
        goal.Pad = Engine::Ref<Engine::GameObject>(seen.PayPad);
        break;
    case AutoplayTask::Hire:
        goal.Pad = Engine::Ref<Engine::GameObject>(seen.HirePad);
        break;
    case AutoplayTask::Upgrade:
        goal.Upgrade = seen.Upgrade.Property;
        goal.Pad = Engine::Ref<Engine::GameObject>(seen.Upgrade.Pad);
        goal.Shop = perception.ShopAt(seen.Upgrade.Pad);
        break;
    case AutoplayTask::DropZombies:
    case AutoplayTask::GoHome:
        goal.Pad = Engine::Ref<Engine::GameObject>(seen.CollectorPad);
        break;
    case AutoplayTask::PickUpBottles:
        if (seen.BottleMachine != nullptr)
        {
            goal.Machine = Engine::Ref<Extractor>(seen.BottleMachine);
            goal.Pad = Engine::Ref<Engine::GameObject>(seen.BottlePad);
        }
        break;
    case AutoplayTask::Deliver:
        goal.Pad = Engine::Ref<Engine::GameObject>(seen.DeliverPad);
        break;
    case AutoplayTask::CollectMoney:
        goal.Pad = Engine::Ref<Engine::GameObject>(seen.MoneyPad);
        break;
    default:
        break;
    }
}

Engine::Button* AutoplayPlanner::OnWelcomeBack(const AutoplaySnapshot& seen)
{
    if (welcomeBackSeen < 0.0)
        welcomeBackSeen = seen.Now;
    if (seen.CollectButton == nullptr || seen.TapHeld || seen.Now - welcomeBackSeen < settings.PanelSettleSeconds)
        return nullptr;
    welcomeBackSeen = seen.Now;
    return seen.CollectButton;
}

void AutoplayPlanner::NoPanel()
{
    if (openPanel.Get() != nullptr && goal.Task == AutoplayTask::Upgrade)
        upgradeBought = true;  // the panel was seen and has closed: this visit is over
    openPanel.Reset();
}

AutoplayPanelTap AutoplayPlanner::OnPanel(PopUpUI& panel, const AutoplaySnapshot& seen, AutoplayPerception& perception)
{
    const double now = seen.Now;
    const bool upgrading = goal.Task == AutoplayTask::Upgrade;
    if (openPanel.Get() != &panel)
    {
        openPanel = Engine::Ref<PopUpUI>(&panel);
        panelOpened = now;
        nextPanelTap = now + settings.PanelSettleSeconds;
        tabTries = 0;
        // Standing on a shop's pad when this opened: that is the shop's panel.
        if (upgrading && seen.Arrived)
            perception.LearnShopPanel(goal.Shop, panel);
    }
    if (seen.TapHeld || now < nextPanelTap)
        return {};
    nextPanelTap = now + 0.5;

    if (upgrading && !upgradeBought && goal.Upgrade != nullptr)
    {
        bool hidden = false;
        Engine::Button* tab = nullptr;
        if (Engine::Button* buy = perception.FindBuyButton(panel, goal.Upgrade, hidden, tab))
        {
            if (!hidden && buy->IsInteractable())
            {
                upgradeBought = true;
                return AutoplayPanelTap{buy, false, true};
            }
            if (hidden && tab != nullptr && tabTries < 2)
            {
                ++tabTries;
                return AutoplayPanelTap{tab, false, false};
            }
        }
        upgradeBought = true;  // not here or not buyable: close and think again
    }
    if (upgrading)
        Cool(goal.Pad.Get(), seen);
    if (Engine::Button* close = perception.FindCloseButton(panel))
    {
        nextPanelTap = now + 2.0;  // it is hiding: once is enough
        return AutoplayPanelTap{close, false, false};
    }
    if (now - panelOpened > 5.0)
    {
        nextPanelTap = now + 2.0;
        return AutoplayPanelTap{nullptr, true, false};
    }
    return {};
}
