#include "game/devtools/autoplay/AutoPlayer.h"

#include "engine/core/World.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/away/AwayEarnings.h"
#include "game/away/WelcomeBackUI.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/triggers/DelayedTrigger.h"
#include "game/hud/PopUpUI.h"
#include "game/hunting/HunterController.h"
#include "game/level/SceneController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"
#include "game/player/PlayerMovementController.h"
#include "game/production/Collector.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorUpgradeController.h"
#include "game/production/ExtractorUpgradeUI.h"
#include "game/production/ExtractorsController.h"
#include "game/shops/panel/Tab.h"
#include "game/trade/MoneyStack.h"
#include "game/trade/SellController.h"
#include "game/unlocks/ExtractorUnlocker.h"
#include "game/unlocks/GateController.h"
#include "game/upgrades/LimitedUpgradableProperty.h"
#include "game/upgrades/UpgradeButton.h"
#include "game/upgrades/UpgradeShop.h"
#include "game/workers/AssistantHireManager.h"
#include "game/workers/HunterAssistantManager.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    // BRAINSQUEEZE_AUTOPLAY_TRACE=seconds prints what the player does, for tuning the strategy.
    double TraceEvery()
    {
        const char* trace = std::getenv("BRAINSQUEEZE_AUTOPLAY_TRACE");
        return trace != nullptr ? std::atof(trace) : 0.0;
    }
}

AutoPlayer::AutoPlayer(Engine::World& w) : AutoPlayer(w, Settings{}) {}

AutoPlayer::AutoPlayer(Engine::World& w, Settings s)
    : world(w), settings(s), traceEvery(TraceEvery()), perception(w), planner(settings, traceEvery > 0.0), actor(settings, traceEvery > 0.0)
{
}

double AutoPlayer::Now() const { return world.GetTime().TimeSinceStart(); }

void AutoPlayer::Reset()
{
    perception.Forget();
    actor.Clear();
    planner.Reset();
}

void AutoPlayer::Poll(Engine::Input& input, double)
{
    const double now = Now();
    actor.ReleaseTap(input, now);
    SceneController* sc = SceneController::InstanceOrNull();
    if (sc == nullptr || !sc->IsWired() || sc->Player() == nullptr)
    {
        input.SetStick(glm::vec2(0.0f));
        return;
    }
    if (perception.Scene() != sc)
    {
        Reset();
        perception.Enter(*sc);
    }
    perception.Refresh(now);
    actor.SetNavigation(world.GetService<Engine::NavigationWorld>());

    // Perceive.
    PlayerController& player = *sc->Player();
    perception.Look(player, planner.Goal(), actor.TapHeld(), actor.Arrived(), seen);

    // A pop-up over the level comes first: plan the tap, and the hand taps.
    if (seen.WelcomeBack)
    {
        input.SetStick(glm::vec2(0.0f));
        if (Engine::Button* collect = planner.OnWelcomeBack(seen))
            actor.Tap(input, *collect, now);
        return;
    }
    planner.NoWelcomeBack();
    if (seen.OpenPanel != nullptr)
    {
        input.SetStick(glm::vec2(0.0f));
        AutoplayPanelTap tap = planner.OnPanel(*seen.OpenPanel, seen, perception);
        if (tap.Button != nullptr)
            actor.Tap(input, *tap.Button, now);
        else if (tap.Corner)
            actor.TapCorner(input, now);
        if (tap.Purchase)
            actor.CountPurchase();
        return;
    }
    planner.NoPanel();

    // Plan.
    if (!planner.StillDoing(seen))
    {
        perception.LookAround(player, planner.Cooldowns(), seen);
        planner.Begin(planner.Choose(seen), seen, perception);
        actor.Clear();
        perception.LookAtGoal(planner.Goal(), seen);
    }

    // Act.
    glm::vec2 stick = actor.Move(planner.Goal(), seen);
    input.SetStick(stick);
    if (traceEvery > 0.0 && now >= nextTrace)
    {
        nextTrace = now + traceEvery;
        TraceFrame(stick);
    }
}

void AutoPlayer::TraceFrame(glm::vec2 stick) const
{
    const NavSteering& steering = actor.Steering();
    std::fprintf(stderr,
                 "[autoplay %.1f] %s at (%.1f, %.1f) zone %d carrying %d+%d stick (%.2f, %.2f) health %d goal (%.1f, %.1f) repaths %d "
                 "unstucks %d\n",
                 seen.Now, TaskName(planner.Goal().Task), seen.Position.x, seen.Position.z, static_cast<int>(seen.PlayerZone),
                 seen.ZombiesCarried, seen.Products, stick.x, stick.y, seen.HasHealth ? seen.Health : -1, steering.Goal().x,
                 steering.Goal().z, steering.Repaths(), steering.Unstucks());
}
