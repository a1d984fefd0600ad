#include "game/devtools/autoplay/AutoplayPerception.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Button.h"
#include "game/away/AwayEarnings.h"
#include "game/away/WelcomeBackUI.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/core/triggers/DelayedTrigger.h"
#include "game/devtools/autoplay/PadCooldowns.h"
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
#include "game/trade/SellPoint.h"
#include "game/unlocks/ExtractorUnlocker.h"
#include "game/unlocks/GateController.h"
#include "game/upgrades/LimitedUpgradableProperty.h"
#include "game/upgrades/UpgradeButton.h"
#include "game/upgrades/UpgradeShop.h"
#include "game/workers/AssistantHireManager.h"
#include "game/workers/HunterAssistantManager.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"

#include <algorithm>

namespace
{
    float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

    Engine::GameObject* FindChild(Engine::GameObject& root, const std::string& name)
    {
        if (root.Name() == name)
            return &root;
        for (Engine::Transform* child : root.GetTransform().Children())
            if (Engine::GameObject* found = FindChild(child->GetGameObject(), name))
                return found;
        return nullptr;
    }

    bool IsUnder(const Engine::GameObject& object, const Engine::GameObject& ancestor)
    {
        for (const Engine::Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent())
            if (&at->GetGameObject() == &ancestor)
                return true;
        return false;
    }

    bool Maxed(const UpgradableProperty& property)
    {
        auto* limited = dynamic_cast<const LimitedUpgradableProperty*>(&property);
        return limited != nullptr && limited->IsMaxLevel();
    }

    // Every buy button below root, whichever kind of property it is bound to.
    template <class F>
    void ForEachBuyButton(Engine::GameObject& root, F&& visit)
    {
        for (auto* button : root.GetComponentsInChildren<UpgradeButton<UpgradableProperty>>(true))
            if (button->Property())
                visit(*button, *button->Property());
        for (auto* button : root.GetComponentsInChildren<UpgradeButton<LimitedUpgradableProperty>>(true))
            if (button->Property())
                visit(*button, static_cast<const UpgradableProperty&>(*button->Property()));
    }
}

void AutoplayPerception::Enter(SceneController& level)
{
    Forget();
    scene = Engine::Ref<SceneController>(&level);
    nextRescan = 0.0;
}

void AutoplayPerception::Forget()
{
    panels.clear();
    shops.clear();
    hires.clear();
    payPad.Reset();
    collectorPad.Reset();
}

void AutoplayPerception::Refresh(double now)
{
    SceneController* level = scene.Get();
    if (level == nullptr || now < nextRescan)
        return;
    Rescan(*level);
    nextRescan = now + 2.0;
}

int AutoplayPerception::Coins() const
{
    SaveLoadData* data = SLS::Data();
    return data != nullptr ? data->Game.Coins.Value() : 0;
}

void AutoplayPerception::Look(PlayerController& player, const AutoplayGoal& goal, bool tapHeld, bool arrived, AutoplaySnapshot& seen) const
{
    seen = AutoplaySnapshot{};
    seen.Now = world.GetTime().TimeSinceStart();
    SaveLoadData* data = SLS::Data();
    seen.Coins = Coins();
    seen.HasSave = data != nullptr;
    seen.ExtractorPrice = data != nullptr ? data->UpgradeData.CurrentExtractorPrice.Value() : 0;
    seen.PayPad = PayPad();
    seen.CollectorPad = collectorPad.Get();
    if (seen.CollectorPad != nullptr)
        seen.CollectorPadPosition = seen.CollectorPad->GetTransform().Position();

    seen.Position = player.GetTransform().Position();
    seen.PlayerZone = player.CurrentZone();
    seen.OnHuntingGround = OnHuntingGround(seen.Position);
    seen.ZombiesCarried = player.ZombieStack().Count();
    seen.ZombiesEmpty = player.ZombieStack().IsEmpty();
    seen.Products = player.ProductStack().Count();
    seen.ProductsEmpty = player.ProductStack().IsEmpty();
    seen.ProductsFull = player.ProductStack().IsFull();
    if (PlayerHealthController* health = player.HealthController())
    {
        seen.HasHealth = true;
        seen.Health = health->CurrentHealth();
        seen.MaxHealth = health->MaxHealth();
    }
    PlayerMovementController* movement = player.MovementController();
    seen.CarryLimit = movement != nullptr ? std::max(1, static_cast<int>(movement->MaxZombiesCarried())) : 1;

    if (HunterController* hunter = player.HunterController())
    {
        seen.HasHunter = true;
        seen.AmmoLeft = hunter->IsAmmoLeft();
        seen.HunterCarried = hunter->CarriedZombiesAmount();
        seen.WeaponRange = hunter->CurrentWeapon() == Weapon::Net ? hunter->NetRange() : hunter->HarpoonRange();
    }
    if (goal.Task == AutoplayTask::Hunt)
    {
        seen.PreyLooked = true;
        seen.Prey = Prey(player);
        if (seen.Prey != nullptr)
            seen.PreyPosition = seen.Prey->GetTransform().Position();
    }

    SceneController* level = scene.Get();
    if (SellController* seller = level != nullptr ? level->SellController() : nullptr)
    {
        seen.HasSeller = true;
        seen.DeliverPad = seller->InteractionTrigger() != nullptr ? &seller->InteractionTrigger()->GetGameObject() : nullptr;
        seen.MoneyPad = seller->MoneyTrigger() != nullptr ? &seller->MoneyTrigger()->GetGameObject() : nullptr;
        if (MoneyStack* money = seller->MoneyStack())
        {
            seen.HasMoney = true;
            seen.MoneyEmpty = money->IsEmpty();
            seen.Money = money->Count();
        }
    }
    LookAtGoal(goal, seen);

    if (AwayEarnings* away = AwayEarnings::InstanceOrNull(); away != nullptr && away->IsOffered())
    {
        seen.WelcomeBack = true;
        WelcomeBackUI* popUp = away->PopUp();
        Engine::Button* collect = popUp != nullptr ? popUp->CollectButton() : nullptr;
        seen.CollectButton = collect != nullptr && collect->IsInteractable() ? collect : nullptr;
    }
    seen.OpenPanel = OpenPanel();
    seen.TapHeld = tapHeld;
    seen.Arrived = arrived;
}

void AutoplayPerception::LookAtGoal(const AutoplayGoal& goal, AutoplaySnapshot& seen) const
{
    seen.GoalPad = goal.Pad.Get();
    seen.GoalPadActive = seen.GoalPad != nullptr && seen.GoalPad->ActiveInHierarchy();
    seen.GoalPadPosition = seen.GoalPad != nullptr ? seen.GoalPad->GetTransform().Position() : glm::vec3(0.0f);
    Extractor* machine = goal.Machine.Get();
    seen.GoalMachineHasBottles = machine != nullptr && !machine->ProductStack().IsEmpty();
}

void AutoplayPerception::LookAround(PlayerController& player, const PadCooldowns& cooling, AutoplaySnapshot& seen) const
{
    if (!seen.PreyLooked)
    {
        seen.PreyLooked = true;
        seen.Prey = Prey(player);
        if (seen.Prey != nullptr)
            seen.PreyPosition = seen.Prey->GetTransform().Position();
    }
    // Out on the hunting ground only the hunt counts.
    if (seen.PlayerZone == Zone::Hunt)
        return;
    seen.HirePad = AffordableHirePad();
    seen.Upgrade = CheapestUpgrade(cooling, seen.Now);
    seen.BottleMachine = ExtractorWithBottles(cooling, seen.Now);
    seen.BottlePad = seen.BottleMachine != nullptr ? PickUpPad(*seen.BottleMachine) : nullptr;
}

// What a player learns from looking at the level: pads, pop-ups and where the collector is.
void AutoplayPerception::Rescan(SceneController& sc)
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

PopUpUI* AutoplayPerception::OpenPanel() const
{
    for (const Engine::Ref<PopUpUI>& ref : panels)
        if (PopUpUI* panel = ref.Get(); panel != nullptr && panel->GetGameObject().ActiveInHierarchy() && panel->IsShown())
            return panel;
    return nullptr;
}

Engine::GameObject* AutoplayPerception::PayPad() const
{
    Engine::GameObject* pad = payPad.Get();
    // A hidden pad shrinks to nothing: a player sees no pad there.
    if (pad == nullptr || !pad->ActiveInHierarchy() || pad->GetTransform().LossyScale().x < 0.5f)
        return nullptr;
    return pad;
}

bool AutoplayPerception::OnHuntingGround(glm::vec3 point) const
{
    SceneController* sc = scene.Get();
    GateController* gate = sc != nullptr ? sc->Gate() : nullptr;
    Collector* collector = sc != nullptr ? sc->Collector() : nullptr;
    if (gate == nullptr || collector == nullptr)
        return true;
    glm::vec3 at = gate->GetTransform().Position();
    glm::vec3 home = collector->GetTransform().Position() - at;
    glm::vec3 offset = point - at;
    return home.x * offset.x + home.z * offset.z < 0.0f;
}

Zombie* AutoplayPerception::Prey(PlayerController& player) const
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

Engine::GameObject* AutoplayPerception::AffordableHirePad() const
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
        int remaining = stored > 0 ? stored : hire->FullPrice();
        if (remaining > 0 && data->Game.Coins.Value() >= remaining)
            return &pad->GetGameObject();
    }
    return nullptr;
}

Extractor* AutoplayPerception::ExtractorWithBottles(const PadCooldowns& cooling, double now) const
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
        if (extractor != nullptr && !extractor->ProductStack().IsEmpty() && !cooling.Cooling(PickUpPad(*extractor), now) &&
            (best == nullptr || extractor->ProductStack().Count() > best->ProductStack().Count()))
            best = extractor;
    }
    return best;
}

Engine::GameObject* AutoplayPerception::PickUpPad(Extractor& extractor) const
{
    for (DelayedTrigger* pad : extractor.GetGameObject().GetComponentsInChildren<DelayedTrigger>())
        if (pad->GetComponent<ExtractorUpgradeController>() == nullptr)
            return &pad->GetGameObject();
    return &extractor.GetGameObject();
}

AutoplayUpgradeChoice AutoplayPerception::CheapestUpgrade(const PadCooldowns& cooling, double now) const
{
    AutoplayUpgradeChoice best;
    auto consider = [&](const UpgradableProperty& property, Engine::GameObject* pad)
    {
        if (pad == nullptr || cooling.Cooling(pad, now) || Maxed(property))
            return;
        int price = property.GetPrice();
        if (best.Property == nullptr || price < best.Price)
            best = AutoplayUpgradeChoice{&property, pad, price};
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
        if (panel == nullptr || dynamic_cast<ExtractorUpgradeUI*>(panel) != nullptr)
            continue;
        Engine::GameObject* pad = nullptr;
        for (const Shop& shop : shops)
            if (shop.Panel.Get() == panel)
                pad = shop.Pad.Get();
        if (pad == nullptr)
            for (const Shop& shop : shops)
                if (shop.Panel.Get() == nullptr && shop.Pad.Get() != nullptr && !cooling.Cooling(shop.Pad.Get(), now))
                    pad = shop.Pad.Get();
        ForEachBuyButton(panel->GetGameObject(), [&](auto&, const UpgradableProperty& property) { consider(property, pad); });
    }
    return best;
}

size_t AutoplayPerception::ShopAt(const Engine::GameObject* pad) const
{
    size_t found = AutoplayGoal::NoShop;
    for (size_t i = 0; i < shops.size(); ++i)
        if (shops[i].Pad.Get() == pad)
            found = i;
    return found;
}

void AutoplayPerception::LearnShopPanel(size_t shop, PopUpUI& panel)
{
    if (shop < shops.size())
        shops[shop].Panel = Engine::Ref<Morvane::UI::BaseUIBehaviour>(&panel);
}

Engine::Button* AutoplayPerception::FindBuyButton(PopUpUI& panel, const UpgradableProperty* property, bool& onHiddenPage,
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

Engine::Button* AutoplayPerception::FindCloseButton(PopUpUI& panel) const
{
    for (Engine::Button* button : {panel.CancelButton(), panel.BackgroundButton()})
        if (button != nullptr && button->GetGameObject().ActiveInHierarchy() && button->IsInteractable())
            return button;
    return nullptr;
}
