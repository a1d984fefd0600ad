#pragma once

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/devtools/autoplay/NavSteering.h"

#include <glm/glm.hpp>

#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Engine
{
    class Button;
    class GameObject;
    class Transform;
    class World;
}
namespace Morvane::UI
{
    class BaseUIBehaviour;
}
class AssistantHireManager;
class Extractor;
class PlayerController;
class PopUpUI;
class SceneController;
class UpgradableProperty;
class UpgradeShop;
class Zombie;

// A built-in player: it looks at the level the way a player looks at the screen and acts only
// through the stick and taps on buttons, the same input path a person uses. Its plan, in order:
// pay the next extractor when the coins cover what is left of its price, hire, buy the cheapest
// upgrade when rich, and otherwise run the loop: hunt, come home, drop the catch at the
// collector, pick up bottles, deliver them and collect the money.
class AutoPlayer : public Engine::IInputSource
{
public:
    struct Settings
    {
        // Buy an upgrade only with at least this many times its price in hand.
        float RichFactor = 3.0f;
        // ... and keep at least this share of what is left of the next extractor's price.
        float ExtractorReserve = 0.5f;
        // Leave the hunt zone to heal at or below this share of the hit points.
        float RetreatHealth = 0.34f;
        // Walk to a zombie until it is this share of the weapon's range away.
        float HuntApproach = 0.6f;
        float PanelSettleSeconds = 0.7f;
        float TapSeconds = 0.1f;
        float ShopCooldownSeconds = 10.0f;
        float TaskTimeoutSeconds = 30.0f;
        // A pad task ends when nothing has changed on it for this long.
        float IdleSeconds = 2.5f;
        NavSteering::Settings Steering;
    };

    enum class Task
    {
        Wait,
        PayExtractor,
        Hire,
        Upgrade,
        DropZombies,
        PickUpBottles,
        Deliver,
        CollectMoney,
        Hunt,
        GoHome,
    };

    explicit AutoPlayer(Engine::World& world);
    AutoPlayer(Engine::World& world, Settings settings);

    void Poll(Engine::Input& input, double unscaledTime) override;

    Task CurrentTask() const { return task; }
    static const char* TaskName(Task task);
    int Taps() const { return taps; }
    int Purchases() const { return purchaseTaps; }
    const NavSteering& Steering() const { return steering; }

private:
    struct Shop
    {
        Engine::Ref<Engine::GameObject> Pad;
        Engine::Ref<Morvane::UI::BaseUIBehaviour> Panel;  // learned when its panel first opens
    };
    struct Cooldown
    {
        Engine::Ref<Engine::GameObject> Pad;
        double Until = 0.0;
    };
    struct UpgradeChoice
    {
        const UpgradableProperty* Property = nullptr;
        Engine::GameObject* Pad = nullptr;
        int Price = 0;
    };

    void Rescan(SceneController& scene);
    void Reset();
    PopUpUI* OpenPanel() const;
    void HandlePanel(Engine::Input& input, PopUpUI& panel);
    Engine::Button* FindBuyButton(PopUpUI& panel, const UpgradableProperty* property, bool& onHiddenPage, Engine::Button*& tab) const;
    Engine::Button* FindCloseButton(PopUpUI& panel) const;
    void Tap(Engine::Input& input, Engine::Button& button);

    Task Choose(PlayerController& player);
    bool StillDoing(PlayerController& player);
    void Begin(Task next);
    glm::vec2 Act(PlayerController& player);
    bool PadProgress(int value);
    bool Rich(int price) const;
    bool MustRetreat(PlayerController& player) const;
    bool Cooling(const Engine::GameObject* pad) const;
    void Cool(Engine::GameObject* pad);

    UpgradeChoice CheapestUpgrade() const;
    Engine::GameObject* PayPad() const;
    // The nearest catchable zombie out on the hunting ground (one that strayed into the base
    // cannot be shot there), or null.
    Zombie* Prey(PlayerController& player) const;
    bool OnHuntingGround(glm::vec3 point) const;
    // The open hire pad whose remaining price the coins cover, or null.
    Engine::GameObject* AffordableHirePad() const;
    Extractor* ExtractorWithBottles() const;
    Engine::GameObject* PickUpPad(Extractor& extractor) const;
    int Coins() const;
    double Now() const;

    Engine::World& world;
    Settings settings;
    NavSteering steering;

    Engine::Ref<SceneController> scene;
    double nextRescan = 0.0;
    enum class ComponentKind : uint8_t
    {
        Other,
        Panel,
        Shop,
        Hire,
        Unlocker,
        Walker,
    };
    // One executable, so each class has one type_info: its address is the key.
    std::unordered_map<const std::type_info*, ComponentKind> kinds;
    std::vector<Engine::Ref<PopUpUI>> panels;
    std::vector<Shop> shops;
    std::vector<Cooldown> cooldowns;
    Engine::Ref<Engine::GameObject> payPad;
    std::vector<Engine::Ref<AssistantHireManager>> hires;
    Engine::Ref<Engine::GameObject> collectorPad;

    Task task = Task::Wait;
    double taskStarted = 0.0;
    double lastChange = 0.0;
    int watchedValue = 0;
    Engine::Ref<Engine::GameObject> taskPad;
    Engine::Ref<Extractor> taskExtractor;
    const UpgradableProperty* taskUpgrade = nullptr;
    size_t taskShop = 0;
    bool upgradeBought = false;

    Engine::Ref<PopUpUI> openPanel;
    double panelOpened = 0.0;
    double nextPanelTap = 0.0;
    double welcomeBackSeen = -1.0;  // when the welcome-back pop-up was seen open, or -1
    int tabTries = 0;

    bool tapHeld = false;
    double tapRelease = 0.0;
    glm::vec2 tapPosition{0.0f};
    int taps = 0;
    int purchaseTaps = 0;
    double wrongSideSince = -1.0;
    double recrossUntil = 0.0;
    double traceEvery = 0.0;
    double nextTrace = 0.0;
};
