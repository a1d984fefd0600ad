#pragma once

#include "engine/core/Object.h"
#include "game/devtools/autoplay/AutoplayGoal.h"
#include "game/devtools/autoplay/AutoplaySnapshot.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine
{
    class Button;
    class GameObject;
    class World;
}
namespace Morvane::UI
{
    class BaseUIBehaviour;
}
class AssistantHireManager;
class Extractor;
class PadCooldowns;
class PlayerController;
class PopUpUI;
class SceneController;
class UpgradableProperty;
class Zombie;

// How the built-in player sees the level: it learns the pads, pop-ups and the collector from a
// look over the level every couple of seconds, and reads what a player reads off the screen into
// a snapshot. It only reads; what to do with it is the planner's.
class AutoplayPerception
{
public:
    explicit AutoplayPerception(Engine::World& world) : world(world) {}

    SceneController* Scene() const { return scene.Get(); }
    // A new level: nothing learned on the last one holds.
    void Enter(SceneController& level);
    void Forget();
    // Looks over the level again when it is time.
    void Refresh(double now);

    // A glance: what changes frame by frame.
    void Look(PlayerController& player, const AutoplayGoal& goal, bool tapHeld, bool arrived, AutoplaySnapshot& seen) const;
    // The goal's pad and machine, again after the goal changed.
    void LookAtGoal(const AutoplayGoal& goal, AutoplaySnapshot& seen) const;
    // A look around before choosing what to do next (the slow part, not every frame).
    void LookAround(PlayerController& player, const PadCooldowns& cooling, AutoplaySnapshot& seen) const;

    // Which of the known shops has this pad (the last one when several do), or NoShop.
    size_t ShopAt(const Engine::GameObject* pad) const;
    // Standing on a shop's pad when a panel opened: that is the shop's panel.
    void LearnShopPanel(size_t shop, PopUpUI& panel);
    Engine::Button* FindBuyButton(PopUpUI& panel, const UpgradableProperty* property, bool& onHiddenPage, Engine::Button*& tab) const;
    Engine::Button* FindCloseButton(PopUpUI& panel) const;

private:
    struct Shop
    {
        Engine::Ref<Engine::GameObject> Pad;
        Engine::Ref<Morvane::UI::BaseUIBehaviour> Panel;  // learned when its panel first opens
    };
    enum class ComponentKind : uint8_t
    {
        Other,
        Panel,
        Shop,
        Hire,
        Unlocker,
        Walker,
    };

    void Rescan(SceneController& level);
    PopUpUI* OpenPanel() const;
    Engine::GameObject* PayPad() const;
    // The hunting ground is the gate's far side, seen from the collector.
    bool OnHuntingGround(glm::vec3 point) const;
    // The nearest catchable zombie out on the hunting ground (one that strayed into the base
    // cannot be shot there), or null.
    Zombie* Prey(PlayerController& player) const;
    // The open hire pad whose remaining price the coins cover, or null.
    Engine::GameObject* AffordableHirePad() const;
    Extractor* ExtractorWithBottles(const PadCooldowns& cooling, double now) const;
    Engine::GameObject* PickUpPad(Extractor& extractor) const;
    AutoplayUpgradeChoice CheapestUpgrade(const PadCooldowns& cooling, double now) const;
    int Coins() const;

    Engine::World& world;
    Engine::Ref<SceneController> scene;
    double nextRescan = 0.0;
    // One executable, so each class has one type_info: its address is the key.
    std::unordered_map<const std::type_info*, ComponentKind> kinds;
    std::vector<Engine::Ref<PopUpUI>> panels;
    std::vector<Shop> shops;
    Engine::Ref<Engine::GameObject> payPad;
    std::vector<Engine::Ref<AssistantHireManager>> hires;
    Engine::Ref<Engine::GameObject> collectorPad;
};
