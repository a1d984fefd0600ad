#include "engine/core/Haptics.h"
#include "engine/input/Input.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/hud/LevelUI.h"
#include "game/shops/WeaponUpgradeController.h"
#include "game/shops/panel/Tab.h"
#include "game/shops/panel/WeaponUpgradeUI.h"
#include "game/upgrades/HarpoonRange.h"
#include "tests/core/ProjectFixture.h"

#include <glm/gtc/quaternion.hpp>

#include <stdexcept>
#include <vector>

using nlohmann::json;

namespace
{
    json Stretch() { return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}; }
    json At(json anchor, json size)
    {
        return {{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor}, {"sizeDelta", size}};
    }

    // One model per tier, told apart by name.
    json Models(const std::string& weapon)
    {
        json models = json::array();
        for (int tier = 0; tier < 4; ++tier)
            models.push_back(
                {{"name", weapon + std::to_string(tier)}, {"parts", {{{"mesh", "box"}, {"scale", {0.1, 0.1, 0.2 + 0.1 * tier}}}}}});
        return models;
    }

    json TabButton(const std::string& name, json anchor, const std::string& page)
    {
        return {{"name", name},
                {"components",
                 {At(anchor, {160, 160}),
                  {{"type", "Image"}},
                  {{"type", "Button"}},
                  {{"type", "Tab"}, {"tabButton", {{"ref", name}}}, {"content", {{"ref", page}}}}}}};
    }

    // A HUD with the weapon panel (two tabs that are also the weapon choice), the shop pad with its
    // stand spot, and a character carrying the weapon-shop controller, its weapon model and sparkle.
    class WeaponShopTest : public ProjectFixture
    {
    protected:
        void SetUp() override
        {
            json tabs = {{{"ref", "HarpoonTab"}}, {{"ref", "NetTab"}}};
            json content = {{"name", "PanelContent"},
                            {"active", false},
                            {"components",
                             {{{"type", "RectTransform"},
                               {"anchorMin", {0.5, 0}},
                               {"anchorMax", {0.5, 0}},
                               {"pivot", {0.5, 0}},
                               {"sizeDelta", {1000, 800}}},
                              {{"type", "Image"}}}},
                            {"children",
                             {TabButton("HarpoonTab", {0.3, 0.85}, "HarpoonPage"),
                              TabButton("NetTab", {0.7, 0.85}, "NetPage"),
                              {{"name", "HarpoonPage"}, {"components", {At({0.5, 0.4}, {800, 400})}}},
                              {{"name", "NetPage"}, {"components", {At({0.5, 0.4}, {800, 400})}}}}}};
            json weaponPanel = {
                {"name", "Panel"},
                {"components",
                 {Stretch(),
                  {{"type", "WeaponUpgradeUI"},
                   {"content", {{"ref", "PanelContent"}}},
                   {"background", {{"ref", "Dim"}}},
                   {"initialPos", {0, -900}},
                   {"harpoonButton", {{"ref", "HarpoonTab"}}},
                   {"netButton", {{"ref", "NetTab"}}}},
                  {{"type", "TabGroup"}, {"tabs", tabs}}}},
                {"children",
                 {{{"name", "Dim"}, {"components", {Stretch(), {{"type", "Image"}, {"color", {0, 0, 0, 0.3}}}, {{"type", "Button"}}}}},
                  content}}};
            json hud = {{"name", "HUD"},
                        {"components",
                         {{{"type", "Canvas"}},
                          Stretch(),
                          {{"type", "LevelUI"}, {"joystick", {{"ref", "Stick"}}}, {"weaponUpgradeUI", {{"ref", "Panel"}}}}}},
                        {"children",
                         {{{"name", "Stick"}, {"components", {At({0.5, 0.15}, {380, 380}), {{"type", "Image"}}, {{"type", "Joystick"}}}}},
                          weaponPanel}}};
            json pad = {
                {"name", "ShopPad"},
                {"components",
                 {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}, {"isTrigger", true}},
                  {{"type", "DelayedTrigger"}, {"interactionMask", {"Player"}}, {"trigger", {{"ref", "ShopPad"}}}, {"triggerDelay", 0.5}},
                  {{"type", "UpgradeShop"}, {"interactionTrigger", {{"ref", "ShopPad"}}}, {"interactedUI", {{"ref", "Panel"}}}}}},
                {"children", {{{"name", "Stand"}, {"position", {0.4, 0, 0.3}}}}}};
            json controllerFields = {{"type", "WeaponUpgradeController"},
                                     {"weaponUpgradeShop", {{"ref", "ShopPad"}}},
                                     {"playerStandPosition", {{"ref", "Stand"}}},
                                     {"harpoonRangeUpgrade", {{"type", "HarpoonRange"}}},
                                     {"harpoonAmmoUpgrade", {{"type", "HarpoonAmount"}}},
                                     {"netAmmoUpgrade", {{"type", "NetAmount"}}},
                                     {"netWidthUpgrade", {{"type", "NetWidth"}}},
                                     {"weaponMesh", {{"ref", "WeaponModel"}}},
                                     {"harpoonTierMeshes", Models("Harpoon")},
                                     {"netTierMeshes", Models("Net")},
                                     {"faceDuration", 0.5},
                                     {"onWeaponTierParticle", {{"ref", "Sparkle"}}}};
            json sparkle = {
                {"type", "ParticleSystem"}, {"playOnAwake", false}, {"looping", false}, {"rate", 0}, {"bursts", {{{"count", 8}}}}};
            json character = {{"name", "Character"},
                              {"layer", "Player"},
                              {"position", {10, 0, 0}},
                              {"components", {{{"type", "BoxCollider"}}, {{"type", "Rigidbody"}, {"isKinematic", true}}, controllerFields}},
                              {"children",
                               {{{"name", "WeaponModel"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}}}}},
                                {{"name", "Sparkle"}, {"components", {sparkle}}}}}};
            StartProject({{"objects",
                           {{{"name", "Game"}, {"components", {{{"type", "GameC"}}}}},
                            {{"name", "Save"}, {"components", {{{"type", "SaveLoadSystem"}, {"saveDelay", 0.0}}}}},
                            hud,
                            pad,
                            character}}});
            data = SLS::Data();
            ASSERT_NE(data, nullptr);
            runtime->GetHaptics().SetBackend({[this](Engine::HapticPreset preset)
                                              {
                                                  haptics.push_back(preset);
                                                  return true;
                                              },
                                              [] {}});
        }

        void Begin()
        {
            Frame();
            Frame();
            controller = Object("Character")->GetComponent<WeaponUpgradeController>();
            panel = WeaponUpgradeUI::OfHud();
            ASSERT_NE(panel, nullptr);
        }

        std::string ShownModel() { return Object("WeaponModel")->GetComponent<Engine::MeshRenderer>()->GetMesh()->Name; }
        Engine::ParticleSystem* Sparkle() { return Object("Sparkle")->GetComponent<Engine::ParticleSystem>(); }
        glm::vec2 Slid() { return Object("PanelContent")->GetComponent<Engine::RectTransform>()->AnchoredPosition; }

        // A finger tap at the middle of a UI object, through the same input path a player's takes.
        void Tap(const std::string& name)
        {
            glm::vec2 at = Object(name)->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
            Engine::Input* input = World().GetService<Engine::Input>();
            input->PushPointer(Engine::PointerPhase::Down, at);
            Frame();
            input->PushPointer(Engine::PointerPhase::Up, at);
            Frame();
        }

        SaveLoadData* data = nullptr;
        WeaponUpgradeController* controller = nullptr;
        WeaponUpgradeUI* panel = nullptr;
        std::vector<Engine::HapticPreset> haptics;
    };
}

TEST_F(WeaponShopTest, EachWeaponShowsTheModelOfItsLowerTierGivingLevel)
{
    struct Case
    {
        int HarpoonAmount, HarpoonRange, NetAmount, NetWidth, NetRange;
        const char* Harpoon;
        const char* Net;
    };
    // The net's range never enters its tier.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, "Harpoon0", "Net0"},
        {2, 1, 1, 2, 0, "Harpoon1", "Net1"},
        {1, 3, 3, 3, 0, "Harpoon1", "Net3"},
        {3, 3, 0, 3, 3, "Harpoon3", "Net0"},
    };
    Begin();
    for (const Case& c : cases)
    {
        data->UpgradeData.HarpoonData.RopesAmount.SetValue(c.HarpoonAmount);
        data->UpgradeData.HarpoonData.Range.SetValue(c.HarpoonRange);
        data->UpgradeData.NetData.Ammo.SetValue(c.NetAmount);
        data->UpgradeData.NetData.Width.SetValue(c.NetWidth);
        data->UpgradeData.NetData.Range.SetValue(c.NetRange);
        controller->SetWeaponTier(Weapon::Harpoon);
        EXPECT_EQ(ShownModel(), c.Harpoon) << "harpoon " << c.HarpoonAmount << "/" << c.HarpoonRange;
        controller->SetWeaponTier(Weapon::Net);
        EXPECT_EQ(ShownModel(), c.Net) << "net " << c.NetAmount << "/" << c.NetWidth;
    }
    EXPECT_THROW(controller->SetWeaponTier(static_cast<Weapon>(2)), std::out_of_range);
}

TEST_F(WeaponShopTest, AStoredTierShowsSilentlyAndARaisedLevelSwitchesTheModelWithTheSparkle)
{
    data->UpgradeData.HarpoonData.RopesAmount.SetValue(2);
    data->UpgradeData.HarpoonData.Range.SetValue(1);
    Begin();
    EXPECT_EQ(ShownModel(), "Harpoon1");
    EXPECT_FALSE(Sparkle()->IsPlaying());  // the start shows the tier quietly

    data->Game.Coins.SetValue(1000);
    // Buying the range's next level (as a buy button does) moves the harpoon to tier 2.
    auto range = std::make_shared<HarpoonRange>();
    range->LevelUp();
    EXPECT_EQ(ShownModel(), "Harpoon2");
    EXPECT_TRUE(Sparkle()->IsPlaying());

    // A net purchase re-selects the net's model, with the sparkle too.
    Sparkle()->Stop();
    data->UpgradeData.NetData.Ammo.SetValue(1);
    EXPECT_EQ(ShownModel(), "Net0");
    EXPECT_TRUE(Sparkle()->IsPlaying());
}

TEST_F(WeaponShopTest, ThePanelSlidesInAndOutAndItsWeaponButtonsChooseTheWeapon)
{
    Begin();
    std::vector<Weapon> chosen;
    panel->OnWeaponChosen.Subscribe([&](Weapon weapon) { chosen.push_back(weapon); });
    int hidden = 0;
    panel->OnHide.Subscribe([&] { ++hidden; });
    EXPECT_EQ(Slid(), glm::vec2(0, -900));

    panel->Show();
    EXPECT_FALSE(LevelUI::Instance()->MainJoystick()->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Object("Dim")->ActiveSelf());
    Run(0.25f);
    EXPECT_GT(Slid().y, -900.0f);
    EXPECT_LT(Slid().y, 0.0f);
    Run(0.35f);
    EXPECT_EQ(Slid(), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(Object("PanelContent")->GetTransform().LocalScale().x, 1.0f);  // no growth, only the slide

    Tap("NetTab");
    EXPECT_EQ(chosen, std::vector<Weapon>{Weapon::Net});
    EXPECT_EQ(ShownModel(), "Net0");
    EXPECT_TRUE(Object("NetPage")->ActiveSelf());
    EXPECT_FALSE(Object("HarpoonPage")->ActiveSelf());
    Tap("HarpoonTab");
    EXPECT_EQ(chosen, (std::vector<Weapon>{Weapon::Net, Weapon::Harpoon}));
    EXPECT_EQ(ShownModel(), "Harpoon0");

    panel->Hide();
    EXPECT_TRUE(LevelUI::Instance()->MainJoystick()->GetGameObject().ActiveSelf());
    Run(0.3f);
    EXPECT_EQ(hidden, 0);  // only once the slide has ended
    EXPECT_TRUE(Object("PanelContent")->ActiveSelf());
    Run(0.3f);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(Slid(), glm::vec2(0, -900));
    EXPECT_FALSE(Object("PanelContent")->ActiveSelf());
    EXPECT_FALSE(Object("Dim")->ActiveSelf());
}

TEST_F(WeaponShopTest, TappingTheShownTabDoesNothingAndAnotherTabHidesTheRestWithOneLightPulse)
{
    Begin();
    panel->Show();
    Run(0.6f);
    auto* harpoonTab = Object("HarpoonTab")->GetComponent<Tab>();
    auto* netTab = Object("NetTab")->GetComponent<Tab>();
    EXPECT_TRUE(Object("HarpoonPage")->ActiveSelf());  // the first tab is the default
    EXPECT_FALSE(Object("NetPage")->ActiveSelf());
    EXPECT_FALSE(harpoonTab->TabButton()->Interactable);
    EXPECT_TRUE(haptics.empty());  // showing the default tab at start gave no pulse

    int activations = 0;
    harpoonTab->OnTabActivated.Subscribe([&](Tab*) { ++activations; });
    netTab->OnTabActivated.Subscribe([&](Tab*) { ++activations; });
    Tap("HarpoonTab");
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(haptics.empty());
    EXPECT_TRUE(Object("HarpoonPage")->ActiveSelf());

    Tap("NetTab");
    EXPECT_EQ(activations, 1);
    EXPECT_EQ(haptics, std::vector<Engine::HapticPreset>{Engine::HapticPreset::LightImpact});
    EXPECT_TRUE(Object("NetPage")->ActiveSelf());
    EXPECT_FALSE(Object("HarpoonPage")->ActiveSelf());
    EXPECT_TRUE(harpoonTab->TabButton()->Interactable);
    EXPECT_FALSE(netTab->TabButton()->Interactable);
    Run(0.3f);
    EXPECT_NEAR(Object("NetTab")->GetTransform().LocalScale().x, 1.2f, 1e-4f);
    EXPECT_NEAR(Object("HarpoonTab")->GetTransform().LocalScale().x, 0.8f, 1e-4f);
}

TEST_F(WeaponShopTest, StandingOnTheShopParksTheCharacterAtTheStandFacingTheShopsWay)
{
    Begin();
    Engine::Transform& body = Object("Character")->GetTransform();
    body.SetPosition({0.6f, 0.0f, -0.5f});
    Run(0.7f);  // the pad's delay
    ASSERT_TRUE(panel->IsShown());
    Run(0.6f);
    const glm::vec3 stand = Object("Stand")->GetTransform().Position();
    EXPECT_NEAR(glm::length(body.Position() - stand), 0.0f, 1e-3f);
    const glm::vec3 facing = body.Forward();
    EXPECT_NEAR(glm::dot(facing, glm::normalize(glm::vec3(1, 0, -1))), 1.0f, 1e-3f);
}
