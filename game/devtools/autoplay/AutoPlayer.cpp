#include "game/devtools/autoplay/AutoPlayer.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/flow/SceneController.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/triggers/DelayedTrigger.h"
#include "game/hunting/HunterController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthController.h"
#include "game/player/PlayerMovementController.h"
#include "game/production/Collector.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorUpgradeController.h"
#include "game/production/ExtractorUpgradeUI.h"
#include "game/production/ExtractorsController.h"
#include "game/trade/MoneyStack.h"
#include "game/trade/SellController.h"
#include "game/trade/SellPoint.h"
#include "game/tutorial/hud/PopUpUI.h"
#include "game/upgrades/LimitedUpgradableProperty.h"
#include "game/upgrades/UpgradeButton.h"
#include "game/upgrades/UpgradeShop.h"
#include "game/upgrades/shops/panel/Tab.h"
#include "game/upgrades/unlocks/ExtractorUnlocker.h"
#include "game/upgrades/unlocks/GateController.h"
#include "game/workers/AssistantHireManager.h"
#include "game/workers/HunterAssistantManager.h"
#include "game/workers/away/AwayEarnings.h"
#include "game/workers/away/WelcomeBackUI.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <typeinfo>

namespace
{
    // The largest size_t, so the test taskShop < shops.size() also rejects "no shop" without a
    // separate check.
    constexpr size_t noShop = std::numeric_limits<size_t>::max();

    // Ignores y, so a difference in height between the player and a target does not count as
    // distance.
    float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

    // Depth-first search that tests root itself first and returns the first match, or null.
    Engine::GameObject* FindChild(Engine::GameObject& root, const std::string& name)
    {
        if (root.Name() == name)
            return &root;
        for (Engine::Transform* child : root.GetTransform().Children())
            if (Engine::GameObject* found = FindChild(child->GetGameObject(), name))
                return found;
        return nullptr;
    }

    // Climbs the parent chain from object, which therefore counts as being under itself.
    bool IsUnder(const Engine::GameObject& object, const Engine::GameObject& ancestor)
    {
        for (const Engine::Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent())
            if (&at->GetGameObject() == &ancestor)
                return true;
        return false;
    }

    // A property that is not a LimitedUpgradableProperty has no top level, so it is never reported
    // as maxed.
    bool Maxed(const UpgradableProperty& property)
    {
        auto* limited = dynamic_cast<const LimitedUpgradableProperty*>(&property);
        return limited != nullptr && limited->IsMaxLevel();
    }

    // Every buy button below root, whichever kind of property it is bound to.
    template <class F>
    void ForEachBuyButton(Engine::GameObject& root, F&& visit)
    {
        // The two button templates are unrelated types, so each needs its own search. Inactive
        // objects are included because a button may sit on a hidden tab page; buttons with no
        // property bound yet are passed over.
        for (auto* button : root.GetComponentsInChildren<UpgradeButton<UpgradableProperty>>(true))
            if (button->Property())
                visit(*button, *button->Property());
        for (auto* button : root.GetComponentsInChildren<UpgradeButton<LimitedUpgradableProperty>>(true))
            if (button->Property())
                visit(*button, static_cast<const UpgradableProperty&>(*button->Property()));
    }
}

AutoPlayer::AutoPlayer(Engine::World& w) : AutoPlayer(w, Settings{}) {}

AutoPlayer::AutoPlayer(Engine::World& w, Settings s) : world(w), settings(s), steering(s.Steering)
{
    // BRAINSQUEEZE_AUTOPLAY_TRACE=seconds prints what the player does, for tuning the strategy.
    if (const char* trace = std::getenv("BRAINSQUEEZE_AUTOPLAY_TRACE"))
        traceEvery = std::atof(trace);
}

const char* AutoPlayer::TaskName(Task task)
{
    switch (task)
    {
    case Task::Wait:
        return "wait";
    case Task::PayExtractor:
        return "pay extractor";
    case Task::Hire:
        return "hire";
    case Task::Upgrade:
        return "upgrade";
    case Task::DropZombies:
        return "drop zombies";
    case Task::PickUpBottles:
        return "pick up bottles";
    case Task::Deliver:
        return "deliver";
    case Task::CollectMoney:
        return "collect money";
    case Task::Hunt:
        return "hunt";
    case Task::GoHome:
        return "go home";
    }
    return "?";
}

// The single clock behind task ages, taps, cooldowns and rescans, so their times can be compared
// with each other.
double AutoPlayer::Now() const { return world.GetTime().TimeSinceStart(); }

int AutoPlayer::Coins() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? data->Game.Coins.Value() : 0;
}

// Drops what belongs to the previous scene. Wait is the neutral task: StillDoing ends it within a
// second and Choose then starts afresh. Cooldowns may stay, because an entry whose pad is gone
// matches no live pad and the next Cool erases it.
void AutoPlayer::Reset()
{
    panels.clear();
    shops.clear();
    hires.clear();
    payPad.Reset();
    collectorPad.Reset();
    steering.Clear();
    task = Task::Wait;
    taskPad.Reset();
    taskExtractor.Reset();
    taskUpgrade = nullptr;
    openPanel.Reset();
}

// What a player learns from looking at the level: pads, pop-ups and where the collector is.
void AutoPlayer::Rescan(SceneController& sc)
{
    panels.clear();
    hires.clear();
    std::vector<UpgradeShop*> foundShops;
    ExtractorUnlocker* unlocker = nullptr;
    // One walk over the level finds them all: it runs every couple of seconds over thousands of objects.
    auto visit = [&](auto& self, Engine::GameObject& object) -> void
    {
        for (const std::unique_ptr<Engine::Component>& component : object.Components())
        {
            Engine::Component* raw = component.get();
            if (raw->IsDestroyed())
                continue;
            // What each component class is, found once: casting every component of the level
            // four ways each scan cost more than the rest of the player.
            auto [known, added] = kinds.try_emplace(&typeid(*raw), ComponentKind::Other);
            if (added)
            {
                if (dynamic_cast<Engine::NavMeshAgent*>(raw) != nullptr)
                    known->second = ComponentKind::Walker;
                else if (dynamic_cast<PopUpUI*>(raw) != nullptr)
                    known->second = ComponentKind::Panel;
                else if (dynamic_cast<UpgradeShop*>(raw) != nullptr)
                    known->second = ComponentKind::Shop;
                else if (dynamic_cast<AssistantHireManager*>(raw) != nullptr)
                    known->second = ComponentKind::Hire;
                else if (dynamic_cast<ExtractorUnlocker*>(raw) != nullptr)
                    known->second = ComponentKind::Unlocker;
            }
            switch (known->second)
            {
            case ComponentKind::Panel:
                panels.emplace_back(static_cast<PopUpUI*>(raw));
                break;
            case ComponentKind::Shop:
                foundShops.push_back(static_cast<UpgradeShop*>(raw));
                break;
            case ComponentKind::Hire:
                hires.emplace_back(static_cast<AssistantHireManager*>(raw));
                break;
            case ComponentKind::Unlocker:
                if (unlocker == nullptr)
                    unlocker = dynamic_cast<ExtractorUnlocker*>(raw);
                break;
            case ComponentKind::Walker:
                // Zombies, customers and assistants carry no pads or panels, only bones: most of
                // the level's objects.
                return;
            case ComponentKind::Other:
                break;
            }
        }
        for (Engine::Transform* child : object.GetTransform().Children())
            self(self, child->GetGameObject());
    };
    for (int i = 0; i < world.SceneCount(); ++i)
        for (Engine::GameObject* root : world.GetSceneAt(i)->RootObjects())
            visit(visit, *root);
    for (UpgradeShop* shop : foundShops)
    {
        bool known = std::any_of(shops.begin(), shops.end(), [&](const Shop& s) { return s.Pad.Get() == &shop->GetGameObject(); });
        if (!known)
            shops.push_back(Shop{Engine::Ref<Engine::GameObject>(&shop->GetGameObject()), {}});
    }
    payPad = Engine::Ref<Engine::GameObject>(unlocker != nullptr ? &unlocker->GetGameObject() : nullptr);
    if (Collector* collector = sc.Collector())
    {
        Engine::GameObject* pad = FindChild(collector->GetGameObject(), "CollectorPlayerPad");
        collectorPad = Engine::Ref<Engine::GameObject>(pad != nullptr ? pad : &collector->GetGameObject());
    }
}

// Returns the first listed panel that is both active and shown. Poll uses the answer to decide
// whether a frame goes to tapping or to walking.
PopUpUI* AutoPlayer::OpenPanel() const
{
    for (const Engine::Ref<PopUpUI>& ref : panels)
        if (PopUpUI* panel = ref.Get(); panel != nullptr && panel->GetGameObject().ActiveInHierarchy() && panel->IsShown())
            return panel;
    return nullptr;
}

Engine::GameObject* AutoPlayer::PayPad() const
{
    Engine::GameObject* pad = payPad.Get();
    // A hidden pad shrinks to nothing: a player sees no pad there.
    if (pad == nullptr || !pad->ActiveInHierarchy() || pad->GetTransform().LossyScale().x < 0.5f)
        return nullptr;
    return pad;
}

// The hunting ground is the gate's far side, seen from the collector.
bool AutoPlayer::OnHuntingGround(glm::vec3 point) const
{
    SceneController* sc = scene.Get();
    GateController* gate = sc != nullptr ? sc->Gate() : nullptr;
    Collector* collector = sc != nullptr ? sc->Collector() : nullptr;
    // With no gate or collector there is no border to measure against, so every point counts as
    // hunting ground and no prey is filtered out.
    if (gate == nullptr || collector == nullptr)
        return true;
    glm::vec3 at = gate->GetTransform().Position();
    glm::vec3 home = collector->GetTransform().Position() - at;
    glm::vec3 offset = point - at;
    // A flat dot product: negative means the point and the collector lie on opposite sides of the
    // gate. With the gate at (0, 0) and the collector at (0, -10) in x and z, the point (3, 5)
    // gives -50 and is hunting ground, while (3, -2) gives 20 and is base. A point level with the
    // gate gives 0 and counts as base.
    return home.x * offset.x + home.z * offset.z < 0.0f;
}

Zombie* AutoPlayer::Prey(PlayerController& player) const
{
    SceneController* sc = scene.Get();
    HunterController* hunter = player.HunterController();
    ZombieManager* zombies = sc != nullptr ? sc->ZombieManager() : nullptr;
    if (hunter == nullptr || zombies == nullptr)
        return nullptr;
    const glm::vec3 position = player.GetTransform().Position();
    // A zombie marked as aimed at that no hunter is aiming at (its aim was cut short) cannot be
    // chosen again until it leaves the sight: standing next to it would wait for ever.
    auto markedForNobody = [hunter](const Zombie& zombie) { return zombie.IsAimed && hunter->CurrentTarget() != &zombie; };
    Zombie* closest = zombies->GetClosestZombie(position, hunter->Level());
    if (closest == nullptr || (OnHuntingGround(closest->GetTransform().Position()) && !markedForNobody(*closest)))
        return closest;
    // Rare: the nearest one strayed into the base or is marked; look through them all.
    Zombie* best = nullptr;
    float bestDistance = 0.0f;
    for (Zombie* zombie : zombies->Zombies())
    {
        glm::vec3 at = zombie->GetTransform().Position();
        if (zombie->Level() > hunter->Level() || zombie->IsDead() || !OnHuntingGround(at) || markedForNobody(*zombie))
            continue;
        float distance = FlatDistance(at, position);
        if (best == nullptr || distance < bestDistance)
        {
            best = zombie;
            bestDistance = distance;
        }
    }
    return best;
}

// Returns the first active hire pad whose whole remaining price the coins cover, so the player
// does not set out for a pad that would only be partly paid.
Engine::GameObject* AutoPlayer::AffordableHirePad() const
{
    SaveLoadData* data = SLS::Data();
    if (data == nullptr)
        return nullptr;
    for (const Engine::Ref<AssistantHireManager>& ref : hires)
    {
        AssistantHireManager* hire = ref.Get();
        DelayedTrigger* pad = hire != nullptr ? hire->PurchaseTrigger() : nullptr;
        if (pad == nullptr || !pad->GetGameObject().ActiveInHierarchy())
            continue;
        // What is left to pay reads on the pad; nothing stored yet means the full price.
        int stored = dynamic_cast<HunterAssistantManager*>(hire) != nullptr ? data->UpgradeData.CurrentHunterPrice.Value()
                                                                            : data->UpgradeData.CurrentAssistentPrice.Value();
        // With 150 coins, a stored remainder of 120 qualifies; a stored 0 with a full price of 500
        // means 500 is still due, and the pad is passed over.
        int remaining = stored > 0 ? stored : hire->FullPrice();
        if (remaining > 0 && data->Game.Coins.Value() >= remaining)
            return &pad->GetGameObject();
    }
    return nullptr;
}

Extractor* AutoPlayer::ExtractorWithBottles() const
{
    SceneController* sc = scene.Get();
    ExtractorsController* extractors = sc != nullptr ? sc->ExtractorsController() : nullptr;
    if (extractors == nullptr)
        return nullptr;
    const SellController* seller = sc->SellController();
    Extractor* best = nullptr;
    for (int i = 0; i < extractors->Level(); ++i)
    {
        Extractor* extractor = extractors->GetExtractor(i);
        // Bottles whose sell point is full would only take room on the back.
        const SellPoint* point = seller != nullptr && extractor != nullptr ? seller->GetSellPoint(extractor->ExtractedTaste()) : nullptr;
        if (point != nullptr && point->IsFull())
            continue;
        if (extractor != nullptr && !extractor->ProductStack().IsEmpty() && !Cooling(PickUpPad(*extractor)) &&
            (best == nullptr || extractor->ProductStack().Count() > best->ProductStack().Count()))
            best = extractor;
    }
    return best;
}

// An extractor can have several DelayedTrigger pads. The one that carries an
// ExtractorUpgradeController opens upgrades, so the first pad without it is taken for pick-up. The
// extractor's own object is the fallback, which means the result is never null.
Engine::GameObject* AutoPlayer::PickUpPad(Extractor& extractor) const
{
    for (DelayedTrigger* pad : extractor.GetGameObject().GetComponentsInChildren<DelayedTrigger>())
        if (pad->GetComponent<ExtractorUpgradeController>() == nullptr)
            return &pad->GetGameObject();
    return &extractor.GetGameObject();
}

// Compares all reachable upgrades by price alone; whether the coins suffice is left to Rich in
// Choose. Property stays null when nothing qualifies.
AutoPlayer::UpgradeChoice AutoPlayer::CheapestUpgrade() const
{
    UpgradeChoice best;
    auto consider = [&](const UpgradableProperty& property, Engine::GameObject* pad)
    {
        // An upgrade with no pad to walk to cannot be bought, so it drops out together with
        // cooling pads and maxed properties.
        if (pad == nullptr || Cooling(pad) || Maxed(property))
            return;
        int price = property.GetPrice();
        if (best.Property == nullptr || price < best.Price)
            best = UpgradeChoice{&property, pad, price};
    };
    // Machine upgrades: each unlocked machine's pad opens its own income and capacity.
    if (SceneController* sc = scene.Get())
        if (ExtractorsController* extractors = sc->ExtractorsController())
            for (int i = 0; i < extractors->Level(); ++i)
                if (Extractor* extractor = extractors->GetExtractor(i))
                {
                    ExtractorUpgradeController* pad = extractor->GetGameObject().GetComponentInChildren<ExtractorUpgradeController>();
                    Engine::GameObject* padObject = pad != nullptr ? &pad->GetGameObject() : nullptr;
                    if (extractor->IncomeProperty())
                        consider(*extractor->IncomeProperty(), padObject);
                    if (extractor->CapacityProperty())
                        consider(*extractor->CapacityProperty(), padObject);
                }
    // Shop panels: a panel's shop is known once it has been seen opening there; until then the
    // nearest unexplored shop is the guess.
    for (const Engine::Ref<PopUpUI>& ref : panels)
    {
        PopUpUI* panel = ref.Get();
        // Machine panels are skipped because their properties were already considered above, each
        // with its own machine's pad.
        if (panel == nullptr || dynamic_cast<ExtractorUpgradeUI*>(panel) != nullptr)
            continue;
        Engine::GameObject* pad = nullptr;
        for (const Shop& shop : shops)
            if (shop.Panel.Get() == panel)
                pad = shop.Pad.Get();
        // A wrong guess sorts itself out on the visit: HandlePanel links the panel that really
        // opens to the shop, finds no button for the wanted property, cools the pad and closes the
        // panel.
        if (pad == nullptr)
            for (const Shop& shop : shops)
                if (shop.Panel.Get() == nullptr && shop.Pad.Get() != nullptr && !Cooling(shop.Pad.Get()))
                    pad = shop.Pad.Get();
        ForEachBuyButton(panel->GetGameObject(), [&](auto&, const UpgradableProperty& property) { consider(property, pad); });
    }
    return best;
}

AutoPlayer::Task AutoPlayer::Choose(PlayerController& player)
{
    SceneController* sc = scene.Get();
    HunterController* hunter = player.HunterController();
    bool prey = Prey(player) != nullptr;

    if (player.CurrentZone() == Zone::Hunt)
    {
        PlayerMovementController* movement = player.MovementController();
        int limit = movement != nullptr ? std::max(1, static_cast<int>(movement->MaxZombiesCarried())) : 1;
        // Zombies still on the back (the collector had no room) count towards the strength limit.
        if (hunter == nullptr || !prey || !hunter->IsAmmoLeft() || hunter->CarriedZombiesAmount() + player.ZombieStack().Count() >= limit ||
            MustRetreat(player))
            return Task::GoHome;
        return Task::Hunt;
    }

    const int coins = Coins();
    if (SaveLoadData* data = SLS::Data(); data != nullptr && PayPad() != nullptr)
    {
        int remaining = data->UpgradeData.CurrentExtractorPrice.Value();
        if (remaining > 0 && coins >= remaining)
            return Task::PayExtractor;
    }
    if (AffordableHirePad() != nullptr)
        return Task::Hire;
    if (UpgradeChoice upgrade = CheapestUpgrade(); upgrade.Property != nullptr && Rich(upgrade.Price))
        return Task::Upgrade;
    SellController* seller = sc != nullptr ? sc->SellController() : nullptr;
    auto open = [&](Trigger* pad) { return pad == nullptr || !Cooling(&pad->GetGameObject()); };
    if (!player.ZombieStack().IsEmpty() && !Cooling(collectorPad.Get()))
        return Task::DropZombies;
    if (!player.ProductStack().IsFull() && ExtractorWithBottles() != nullptr)
        return Task::PickUpBottles;
    if (!player.ProductStack().IsEmpty() && seller != nullptr && open(seller->InteractionTrigger()))
        return Task::Deliver;
    if (seller != nullptr && seller->MoneyStack() != nullptr && !seller->MoneyStack()->IsEmpty() && open(seller->MoneyTrigger()))
        return Task::CollectMoney;
    // Ammunition is loaded on the way out, so an empty gun in the base is no reason to stay. The
    // gate lets no one carrying bottles through: those waiting for room at a full sell point go first.
    PlayerMovementController* movement = player.MovementController();
    const int limit = movement != nullptr ? std::max(1, static_cast<int>(movement->MaxZombiesCarried())) : 1;
    if (prey && player.ProductStack().IsEmpty() && player.ZombieStack().Count() < limit)
        return Task::Hunt;
    return Task::Wait;
}

// Makes next the current task. All state of the previous task is cleared first, so that nothing
// from it, such as a pad or an old goal, leaks into the new one; then the target is looked up. The
// lookup may find nothing, in which case taskPad stays null and Act stands still.
void AutoPlayer::Begin(Task next)
{
    if (traceEvery > 0.0 && next != task)
    {
        SceneController* sc = scene.Get();
        PlayerController* player = sc != nullptr ? sc->Player() : nullptr;
        glm::vec3 p = player != nullptr ? player->GetTransform().Position() : glm::vec3(0.0f);
        std::fprintf(stderr, "[autoplay %.1f] %s -> %s at (%.1f, %.1f) coins %d\n", Now(), TaskName(task), TaskName(next), p.x, p.z,
                     Coins());
    }
    task = next;
    taskStarted = Now();
    lastChange = taskStarted;
    // No real count is expected to equal this value, so the first PadProgress call registers a
    // change and starts the idle timer there.
    watchedValue = std::numeric_limits<int>::min();
    taskPad.Reset();
    taskExtractor.Reset();
    taskUpgrade = nullptr;
    taskShop = noShop;
    upgradeBought = false;
    openPanel.Reset();
    steering.Clear();

    SceneController* sc = scene.Get();
    switch (task)
    {
    case Task::PayExtractor:
        taskPad = Engine::Ref<Engine::GameObject>(PayPad());
        break;
    case Task::Hire:
        taskPad = Engine::Ref<Engine::GameObject>(AffordableHirePad());
        break;
    case Task::Upgrade:
    {
        // Asked again instead of being passed on by Choose; Poll calls Begin straight after
        // Choose, so both see the same state.
        UpgradeChoice choice = CheapestUpgrade();
        taskUpgrade = choice.Property;
        taskPad = Engine::Ref<Engine::GameObject>(choice.Pad);
        // Machine pads are not in shops, so for them taskShop stays at noShop and HandlePanel
        // learns no link between shop and panel.
        for (size_t i = 0; i < shops.size(); ++i)
            if (shops[i].Pad.Get() == choice.Pad)
                taskShop = i;
        break;
    }
    case Task::DropZombies:
    case Task::GoHome:
        taskPad = collectorPad;
        break;
    case Task::PickUpBottles:
        if (Extractor* extractor = ExtractorWithBottles())
        {
            taskExtractor = Engine::Ref<Extractor>(extractor);
            taskPad = Engine::Ref<Engine::GameObject>(PickUpPad(*extractor));
        }
        break;
    case Task::Deliver:
        if (SellController* seller = sc != nullptr ? sc->SellController() : nullptr;
            seller != nullptr && seller->InteractionTrigger() != nullptr)
            taskPad = Engine::Ref<Engine::GameObject>(&seller->InteractionTrigger()->GetGameObject());
        break;
    case Task::CollectMoney:
        if (SellController* seller = sc != nullptr ? sc->SellController() : nullptr; seller != nullptr && seller->MoneyTrigger() != nullptr)
            taskPad = Engine::Ref<Engine::GameObject>(&seller->MoneyTrigger()->GetGameObject());
        break;
    // Hunt and Wait have no pad: Act looks for the prey itself during a hunt and returns a zero
    // stick while waiting.
    default:
        break;
    }
}

// A pad task is over once what it moves (coins, bottles, zombies) has stopped changing.
bool AutoPlayer::PadProgress(int value)
{
    const double now = Now();
    if (value != watchedValue)
    {
        watchedValue = value;
        lastChange = now;
    }
    // On the way to the pad the idle time is held at 0.5 seconds at most, so a long walk does not
    // count as a stalled pad while IdleSeconds is larger than that. If IdleSeconds were 2, a pad
    // where nothing moves would be given up about 1.5 seconds after arrival.
    if (!steering.Arrived())
        lastChange = std::max(lastChange, now - 0.5);
    if (now - lastChange < settings.IdleSeconds)
        return true;
    // Nothing moves on this pad any more: step off and try it again later, as a player would.
    Cool(taskPad.Get());
    return false;
}

// Rich: the price is small beside the coins, and buying leaves enough towards the next extractor.
bool AutoPlayer::Rich(int price) const
{
    const int coins = Coins();
    SaveLoadData* data = SLS::Data();
    // With no visible pay pad nothing is saved up for, and the reserve test below only asks that
    // the coins cover the price.
    int remaining = data != nullptr && PayPad() != nullptr ? data->UpgradeData.CurrentExtractorPrice.Value() : 0;
    // Both tests must hold. Taking a RichFactor of 3, an ExtractorReserve of 0.5, a price of 100
    // and 400 left on the extractor, 300 coins pass: 300 >= 300, and the 200 left over >= 200.
    // With 299 coins both fail.
    return coins >= settings.RichFactor * static_cast<float>(price) &&
           static_cast<float>(coins - price) >= settings.ExtractorReserve * static_cast<float>(remaining);
}

// True only on the hunting ground, and the limit itself counts: with a RetreatHealth of 0.25 and a
// maximum of 100, health 25 means retreat and 26 does not. A maximum of zero would make 0 <= 0
// true, hence the test for a positive one.
bool AutoPlayer::MustRetreat(PlayerController& player) const
{
    PlayerHealthController* health = player.HealthController();
    return player.CurrentZone() == Zone::Hunt && health != nullptr && health->MaxHealth() > 0 &&
           static_cast<float>(health->CurrentHealth()) <= settings.RetreatHealth * static_cast<float>(health->MaxHealth());
}

// A null pad is never cooling, so callers may pass a reference that resolves to nothing.
bool AutoPlayer::Cooling(const Engine::GameObject* pad) const
{
    const double now = Now();
    return pad != nullptr &&
           std::any_of(cooldowns.begin(), cooldowns.end(), [&](const Cooldown& c) { return c.Pad.Get() == pad && c.Until > now; });
}

void AutoPlayer::Cool(Engine::GameObject* pad)
{
    if (pad == nullptr)
        return;
    // Clears out dead and expired entries and any earlier one for this pad. The list thus holds
    // one entry per pad at most, and cooling a pad again restarts its time.
    std::erase_if(cooldowns, [&](const Cooldown& c) { return c.Pad.Get() == nullptr || c.Pad.Get() == pad || c.Until <= Now(); });
    cooldowns.push_back(Cooldown{Engine::Ref<Engine::GameObject>(pad), Now() + settings.ShopCooldownSeconds});
}

bool AutoPlayer::StillDoing(PlayerController& player)
{
    const double now = Now();
    const double age = now - taskStarted;
    if (age > (task == Task::Hunt || task == Task::GoHome ? 3.0 : 1.0) * settings.TaskTimeoutSeconds)
        return false;
    SceneController* sc = scene.Get();
    SaveLoadData* data = SLS::Data();
    HunterController* hunter = player.HunterController();
    switch (task)
    {
    case Task::Wait:
        return age < 1.0;
    case Task::PayExtractor:
        return taskPad.Get() != nullptr && PayPad() == taskPad.Get() && data != nullptr &&
               data->UpgradeData.CurrentExtractorPrice.Value() > 0 && Coins() > 0 && PadProgress(Coins());
    case Task::Hire:
        return taskPad.Get() != nullptr && taskPad->ActiveInHierarchy() && Coins() > 0 && PadProgress(Coins());
    case Task::Upgrade:
        if (taskPad.Get() == nullptr || (upgradeBought && openPanel.Get() == nullptr))
            return false;
        if (steering.Arrived() && now - lastChange > 4.0 && openPanel.Get() == nullptr)
        {
            // Stood there and nothing opened: not a pad worth trying for a while.
            Cool(taskPad.Get());
            return false;
        }
        if (!steering.Arrived())
            lastChange = now;
        return true;
    case Task::DropZombies:
        return !player.ZombieStack().IsEmpty() && PadProgress(player.ZombieStack().Count());
    case Task::PickUpBottles:
        return taskExtractor.Get() != nullptr && !taskExtractor->ProductStack().IsEmpty() && !player.ProductStack().IsFull() &&
               PadProgress(player.ProductStack().Count());
    case Task::Deliver:
        return !player.ProductStack().IsEmpty() && PadProgress(player.ProductStack().Count());
    case Task::CollectMoney:
    {
        SellController* seller = sc != nullptr ? sc->SellController() : nullptr;
        MoneyStack* money = seller != nullptr ? seller->MoneyStack() : nullptr;
        return money != nullptr && !money->IsEmpty() && PadProgress(money->Count());
    }
    case Task::Hunt:
    {
        if (hunter == nullptr || (player.CurrentZone() == Zone::Hunt && !hunter->IsAmmoLeft()))
            return false;
        PlayerMovementController* movement = player.MovementController();
        int limit = movement != nullptr ? std::max(1, static_cast<int>(movement->MaxZombiesCarried())) : 1;
        if (hunter->CarriedZombiesAmount() + player.ZombieStack().Count() >= limit || MustRetreat(player))
            return false;
        return Prey(player) != nullptr;
    }
    case Task::GoHome:
        return player.CurrentZone() == Zone::Hunt;
    }
    return false;
}

// Turns the current task into a stick direction for this frame, where zero means standing still.
// Hunting follows a moving target with its own stand-off distance; the other tasks walk to taskPad
// and stop there.
glm::vec2 AutoPlayer::Act(PlayerController& player)
{
    const glm::vec3 position = player.GetTransform().Position();
    const double now = Now();
    if (task == Task::Hunt)
    {
        HunterController* hunter = player.HunterController();
        Zombie* target = Prey(player);
        if (target == nullptr || hunter == nullptr)
            return glm::vec2(0.0f);
        // Out on the hunting ground while the game still counts the base: the border was not
        // seen, and the hunter will not shoot. Walk back in and cross it again.
        if (player.CurrentZone() != Zone::Hunt && OnHuntingGround(position))
        {
            // A negative value means the timer is not running. If the mismatch starts at 10.0,
            // then just after 13.0 the player turns back towards the collector until about 15.5,
            // and then takes up the chase again.
            if (wrongSideSince < 0.0)
                wrongSideSince = now;
            if (now - wrongSideSince > 3.0)
            {
                recrossUntil = now + 2.5;
                wrongSideSince = -1.0;
            }
        }
        else
            wrongSideSince = -1.0;
        if (now < recrossUntil && collectorPad.Get() != nullptr)
        {
            steering.SetGoal(collectorPad->GetTransform().Position(), 0.3f);
            return steering.Steer(position, now);
        }
        float range = hunter->CurrentWeapon() == Weapon::Net ? hunter->NetRange() : hunter->HarpoonRange();
        // Stops at a share of the weapon's range but never nearer than 1. With a HuntApproach of
        // 0.5, a range of 8 gives 4, and a range of 1.5 gives 1 instead of 0.75.
        float standOff = std::max(1.0f, range * settings.HuntApproach);
        glm::vec3 at = target->GetTransform().Position();
        // Close enough: stand still while the hunter aims by itself.
        if (player.CurrentZone() == Zone::Hunt && FlatDistance(position, at) <= standOff)
        {
            steering.Clear();
            return glm::vec2(0.0f);
        }
        // A wandering zombie moves the goal a little all the time; chase it without replanning
        // every frame.
        // The hunter shoots only on the hunting ground: from the base side keep walking in.
        float arrive = player.CurrentZone() == Zone::Hunt ? standOff : 0.3f;
        // The goal moves only once the prey is more than 1 unit away from it. Otherwise the old
        // goal is set again, which still updates the arrival radius when the player has changed
        // zones.
        if (!steering.HasGoal() || FlatDistance(steering.Goal(), at) > 1.0f)
            steering.SetGoal(at, arrive);
        else
            steering.SetGoal(steering.Goal(), arrive);
        return steering.Steer(position, now);
    }
    if (task == Task::Wait || taskPad.Get() == nullptr)
        return glm::vec2(0.0f);
    steering.SetGoal(taskPad->GetTransform().Position(), 0.3f);
    return steering.Steer(position, now);
}

// Finds the button that buys property, matching by address, so property must be the very object
// the button is bound to. Returns null when there is none. When the button is on a hidden page,
// onHiddenPage is set and tab receives the button that shows that page, or stays null if no tab
// contains it.
Engine::Button* AutoPlayer::FindBuyButton(PopUpUI& panel, const UpgradableProperty* property, bool& onHiddenPage,
                                          Engine::Button*& tab) const
{
    onHiddenPage = false;
    tab = nullptr;
    Engine::Button* found = nullptr;
    ForEachBuyButton(panel.GetGameObject(),
                     [&](Engine::Component& button, const UpgradableProperty& bound)
                     {
                         if (found == nullptr && &bound == property)
                             found = button.GetComponent<Engine::Button>();
                     });
    if (found == nullptr)
        return nullptr;
    onHiddenPage = !found->GetGameObject().ActiveInHierarchy();
    if (onHiddenPage)
        for (Tab* candidate : panel.GetGameObject().GetComponentsInChildren<Tab>(true))
            if (candidate->Content() != nullptr && IsUnder(found->GetGameObject(), *candidate->Content()))
                tab = candidate->TabButton();
    return found;
}

// Prefers the cancel button to the background, and returns null while neither is active and
// interactable, for example during an animation that blocks input.
Engine::Button* AutoPlayer::FindCloseButton(PopUpUI& panel) const
{
    for (Engine::Button* button : {panel.CancelButton(), panel.BackgroundButton()})
        if (button != nullptr && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable())
            return button;
    return nullptr;
}

// Presses at the button's centre. Only the press is sent here; Poll sends the release at the same
// tapPosition once TapSeconds have passed, so tapPosition must not change while tapHeld is true.
void AutoPlayer::Tap(Engine::Input& input, Engine::Button& button)
{
    Engine::RectTransform* rect = button.GetComponent<Engine::RectTransform>();
    if (rect == nullptr)
        return;
    tapPosition = rect->ScreenRect().Center();
    if (traceEvery > 0.0)
        std::fprintf(stderr, "[autoplay %.1f] tap %s at (%.0f, %.0f)\n", Now(), button.GetGameObject().Name().c_str(), tapPosition.x,
                     tapPosition.y);
    input.PushPointer(Engine::PointerPhase::Down, tapPosition);
    tapHeld = true;
    tapRelease = Now() + settings.TapSeconds;
    ++taps;
}

// Works through an open panel over several calls, with one tap at most in each: show the right tab
// if needed, buy, then close. A panel that opened without an upgrade task goes straight to
// closing.
void AutoPlayer::HandlePanel(Engine::Input& input, PopUpUI& panel)
{
    const double now = Now();
    if (openPanel.Get() != &panel)
    {
        openPanel = Engine::Ref<PopUpUI>(&panel);
        panelOpened = now;
        // Gives the panel time to finish opening before the first tap.
        nextPanelTap = now + settings.PanelSettleSeconds;
        tabTries = 0;
        // Standing on a shop's pad when this opened: that is the shop's panel.
        if (task == Task::Upgrade && taskShop < shops.size() && steering.Arrived())
            shops[taskShop].Panel = Engine::Ref<Morvane::UI::BaseUIBehaviour>(&panel);
    }
    // A second press before the release would overwrite tapPosition, so nothing happens while a
    // tap is held.
    if (tapHeld || now < nextPanelTap)
        return;
    // The usual gap between steps. With a PanelSettleSeconds of 1, a panel that opens at 10.0 gets
    // its buy tap at 11.0 and its close tap at about 11.5; after a close tap the gap is widened to
    // 2 seconds.
    nextPanelTap = now + 0.5;

    if (task == Task::Upgrade && !upgradeBought && taskUpgrade != nullptr)
    {
        bool hidden = false;
        Engine::Button* tab = nullptr;
        if (Engine::Button* buy = FindBuyButton(panel, taskUpgrade, hidden, tab))
        {
            if (!hidden && buy->IsInteractable())
            {
                Tap(input, *buy);
                upgradeBought = true;
                ++purchaseTaps;
                return;
            }
            // After the tab tap a later call finds the button active and buys. Two tries are
            // allowed in case a tap does not take; after that the visit is given up.
            if (hidden && tab != nullptr && tabTries < 2)
            {
                ++tabTries;
                Tap(input, *tab);
                return;
            }
        }
        upgradeBought = true;  // not here or not buyable: close and think again
    }
    // Reached once the purchase was tapped or abandoned. Cooling the pad makes CheapestUpgrade
    // look elsewhere, so the player does not reopen the same panel straight away.
    if (task == Task::Upgrade)
        Cool(taskPad.Get());
    if (Engine::Button* close = FindCloseButton(panel))
    {
        Tap(input, *close);
        nextPanelTap = now + 2.0;  // it is hiding: once is enough
    }
    else if (now - panelOpened > 5.0)
    {
        // No way out that answers: tap the dimmed screen's corner, as a player would.
        tapPosition = glm::vec2(8.0f, 8.0f);
        input.PushPointer(Engine::PointerPhase::Down, tapPosition);
        tapHeld = true;
        tapRelease = now + settings.TapSeconds;
        ++taps;
        nextPanelTap = now + 2.0;
    }
}

void AutoPlayer::Poll(Engine::Input& input, double)
{
    const double now = Now();
    if (tapHeld && now >= tapRelease)
    {
        input.PushPointer(Engine::PointerPhase::Up, tapPosition);
        tapHeld = false;
    }
    SceneController* sc = SceneController::InstanceOrNull();
    if (sc == nullptr || !sc->IsWired() || sc->Player() == nullptr)
    {
        input.SetStick(glm::vec2(0.0f));
        return;
    }
    if (scene.Get() != sc)
    {
        Reset();
        scene = Engine::Ref<SceneController>(sc);
        nextRescan = 0.0;
    }
    if (now >= nextRescan)
    {
        Rescan(*sc);
        nextRescan = now + 2.0;
    }
    steering.SetNavigation(world.GetService<Engine::NavigationWorld>());

    PlayerController& player = *sc->Player();
    // The welcome-back pop-up covers the level: collect, as a returning player does first.
    if (AwayEarnings* away = AwayEarnings::InstanceOrNull(); away != nullptr && away->IsOffered())
    {
        input.SetStick(glm::vec2(0.0f));
        if (welcomeBackSeen < 0.0)
            welcomeBackSeen = now;
        WelcomeBackUI* popUp = away->PopUp();
        Engine::Button* collect = popUp != nullptr ? popUp->CollectButton() : nullptr;
        if (collect != nullptr && !tapHeld && now - welcomeBackSeen >= settings.PanelSettleSeconds && collect->IsInteractable())
        {
            Tap(input, *collect);
            welcomeBackSeen = now;
        }
        return;
    }
    welcomeBackSeen = -1.0;
    if (PopUpUI* panel = OpenPanel())
    {
        input.SetStick(glm::vec2(0.0f));
        HandlePanel(input, *panel);
        return;
    }
    if (openPanel.Get() != nullptr && task == Task::Upgrade)
        upgradeBought = true;  // the panel was seen and has closed: this visit is over
    openPanel.Reset();

    if (!StillDoing(player))
        Begin(Choose(player));
    glm::vec2 stick = Act(player);
    input.SetStick(stick);
    if (traceEvery > 0.0 && now >= nextTrace)
    {
        nextTrace = now + traceEvery;
        glm::vec3 p = player.GetTransform().Position();
        PlayerHealthController* health = player.HealthController();
        std::fprintf(stderr,
                     "[autoplay %.1f] %s at (%.1f, %.1f) zone %d carrying %d+%d stick (%.2f, %.2f) health %d goal (%.1f, %.1f) repaths %d "
                     "unstucks %d\n",
                     now, TaskName(task), p.x, p.z, static_cast<int>(player.CurrentZone()), player.ZombieStack().Count(),
                     player.ProductStack().Count(), stick.x, stick.y, health != nullptr ? health->CurrentHealth() : -1, steering.Goal().x,
                     steering.Goal().z, steering.Repaths(), steering.Unstucks());
    }
}
