#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/hud/HuntZoneUI.h"
#include "game/hud/LevelUI.h"
#include "game/hud/UpgradeUI.h"
#include "game/services/AnalyticsHelper.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using nlohmann::json;

namespace
{
    json Rect(json anchor, json size)
    {
        return {{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor}, {"sizeDelta", size}};
    }

    // One HUD in a scene file: joystick, warning and tutorial labels, an upgrade pop-up and the
    // hunt-zone panel, all wired by reference as a designer would.
    json HudScene()
    {
        json stretch = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
        return {
            {"objects",
             {{{"name", "HUD"},
               {"components",
                {{{"type", "Canvas"}},
                 stretch,
                 {{"type", "LevelUI"},
                  {"joystick", {{"ref", "stick"}}},
                  {"alarmText", {{"ref", "alarm"}}},
                  {"tutorialText", {{"ref", "tutorial"}}},
                  {"huntZoneUI", {{"ref", "huntZone"}}},
                  {"playerUpgradeUI", {{"ref", "popup"}}}}}},
               {"children",
                {{{"name", "Stick"},
                  {"id", "stick"},
                  {"components", {Rect({0.5, 0.15}, {400, 400}), {{"type", "Image"}}, {{"type", "Joystick"}}}}},
                 {{"name", "Alarm"}, {"id", "alarm"}, {"components", {Rect({0.5, 0.6}, {900, 150}), {{"type", "Text"}}}}},
                 {{"name", "Tutorial"}, {"id", "tutorial"}, {"components", {Rect({0.5, 0.8}, {900, 150}), {{"type", "Text"}}}}},
                 {{"name", "HuntZone"},
                  {"id", "huntZone"},
                  {"components",
                   {Rect({0.5, 0.9}, {600, 150}),
                    {{"type", "HuntZoneUI"},
                     {"content", {{"ref", "huntZoneContent"}}},
                     {"levelIcon", {{"ref", "levelIcon"}}},
                     {"levelText", {{"ref", "levelText"}}},
                     {"ammoText", {{"ref", "ammoText"}}},
                     {"weaponImage", {{"ref", "weapon"}}},
                     {"bounceCooldown", 3.0},
                     {"bounceDuration", 1.0}}}},
                  {"children",
                   {{{"name", "Content"},
                     {"id", "huntZoneContent"},
                     {"components", {stretch}},
                     {"children",
                      {{{"name", "LevelIcon"}, {"id", "levelIcon"}, {"components", {Rect({0.1, 0.5}, {100, 100}), {{"type", "Image"}}}}},
                       {{"name", "LevelText"}, {"id", "levelText"}, {"components", {Rect({0.3, 0.5}, {100, 100}), {{"type", "Text"}}}}},
                       {{"name", "AmmoText"}, {"id", "ammoText"}, {"components", {Rect({0.6, 0.5}, {200, 100}), {{"type", "Text"}}}}},
                       {{"name", "Weapon"}, {"id", "weapon"}, {"components", {Rect({0.9, 0.5}, {100, 100}), {{"type", "Image"}}}}}}}}}}},
                 {{"name", "Popup"},
                  {"id", "popup"},
                  {"components",
                   {stretch,
                    {{"type", "UpgradeUI"},
                     {"content", {{"ref", "popupContent"}}},
                     {"background", {{"ref", "dim"}}},
                     {"cancelButton", {{"ref", "close"}}},
                     {"showDuration", 0.5},
                     {"hideDuration", 0.5}}}},
                  {"children",
                   {{{"name", "Dim"},
                     {"id", "dim"},
                     {"components", {stretch, {{"type", "Image"}, {"color", {0, 0, 0, 0.6}}}, {{"type", "Button"}}}}},
                    {{"name", "PopupContent"},
                     {"id", "popupContent"},
                     {"components", {Rect({0.5, 0.5}, {800, 800})}},
                     {"children",
                      {{{"name", "Close"},
                        {"id", "close"},
                        {"components", {Rect({0.9, 0.9}, {100, 100}), {{"type", "Image"}}, {{"type", "Button"}}}}}}}}}}}}}}}}};
    }

    class HudFixture : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            AnalyticsHelper::ResetForNewRun();
            root = TestFolder("hud");
            fs::create_directories(root / "scenes");
            Write("project.json", {{"scenes", {"scenes/Main.scene.json"}}});
            Write("scenes/Main.scene.json", HudScene());
            Engine::RuntimeOptions options;
            options.AssetRoot = root.string();
            options.Seed = 5;
            runtime = std::make_unique<Engine::Runtime>(options);
            std::string error;
            ASSERT_TRUE(runtime->Start(
                &Game::RegisterComponents, [](Engine::World& w) { Game::InstallServices(w, ""); }, &error))
                << error;
            Frame();
            hud = LevelUI::Instance();
            ASSERT_NE(hud, nullptr);
        }

        void TearDown() override
        {
            runtime.reset();
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }

        void Write(const std::string& path, const json& value) { std::ofstream(root / path) << value.dump(2); }
        void Frame() { runtime->Frame(1.0f / 60.0f); }
        void Run(float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
                Frame();
        }
        Engine::GameObject* Object(const std::string& id)
        {
            // Find by name among everything, active or not.
            std::function<Engine::GameObject*(Engine::GameObject&)> search = [&](Engine::GameObject& at) -> Engine::GameObject*
            {
                if (at.Name() == id)
                    return &at;
                for (auto* child : at.GetTransform().Children())
                    if (auto* found = search(child->GetGameObject()))
                        return found;
                return nullptr;
            };
            for (auto* top : runtime->GetWorld().GetSceneAt(0)->RootObjects())
                if (auto* found = search(*top))
                    return found;
            return nullptr;
        }

        fs::path root;
        std::unique_ptr<Engine::Runtime> runtime;
        LevelUI* hud = nullptr;
    };
}

TEST_F(HudFixture, LabelsStartHiddenAndAWarningShowsThenGoes)
{
    Engine::Text* alarm = hud->AlarmText();
    EXPECT_FALSE(alarm->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hud->TutorialText()->GetGameObject().ActiveSelf());

    hud->ShowWarningText("弹药用完了！");
    EXPECT_TRUE(alarm->GetGameObject().ActiveSelf());
    EXPECT_EQ(alarm->GetText(), "弹药用完了！");
    Run(1.0f);
    EXPECT_NEAR(alarm->Color().a, 1.0f, 1e-4f);
    Run(1.7f);  // punch 2 s then a 0.5 s fade
    EXPECT_FALSE(alarm->GetGameObject().ActiveSelf());
    EXPECT_FALSE(hud->WarningRunning());
}

TEST_F(HudFixture, ASecondWarningRestartsFromTheNormalScale)
{
    Engine::Text* alarm = hud->AlarmText();
    glm::vec3 rest = alarm->GetTransform().LocalScale();
    hud->ShowWarningText("first");
    bool punched = false;
    for (int i = 0; i < 30; ++i)
    {
        Frame();
        punched = punched || alarm->GetTransform().LocalScale().x != rest.x;
    }
    EXPECT_TRUE(punched);
    hud->ShowWarningText("second");
    EXPECT_EQ(alarm->GetTransform().LocalScale(), rest);
    EXPECT_EQ(alarm->GetText(), "second");
    EXPECT_TRUE(alarm->GetGameObject().ActiveSelf());
    EXPECT_TRUE(hud->WarningRunning());
}

TEST_F(HudFixture, TutorialTextsCrossFadeAndBob)
{
    Engine::Text* tutorial = hud->TutorialText();
    auto* rect = tutorial->GetGameObject().GetComponent<Engine::RectTransform>();
    float baseY = rect->AnchoredPosition.y;
    hud->SetTutorialText("去猎杀僵尸");
    EXPECT_EQ(tutorial->GetText(), "去猎杀僵尸");
    Run(1.0f);
    EXPECT_NEAR(tutorial->Color().a, 1.0f, 1e-4f);
    EXPECT_GT(rect->AnchoredPosition.y, baseY + 5.0f);  // bobbing up

    hud->SetTutorialText("把僵尸带回去");
    Run(0.2f);
    EXPECT_EQ(tutorial->GetText(), "去猎杀僵尸");  // still the old one while fading out
    Run(0.1f);
    EXPECT_EQ(tutorial->GetText(), "把僵尸带回去");
    Run(0.3f);
    EXPECT_NEAR(tutorial->Color().a, 1.0f, 1e-3f);

    hud->HideTutorialText();
    float stoppedAt = rect->AnchoredPosition.y;
    Run(0.6f);
    EXPECT_FALSE(tutorial->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(rect->AnchoredPosition.y, stoppedAt);  // the bob stopped where it was
}

TEST_F(HudFixture, TurningInputOffWhileHeldResetsTheStick)
{
    Engine::Joystick* stick = hud->MainJoystick();
    Engine::Input* in = runtime->GetWorld().GetService<Engine::Input>();
    glm::vec2 centre = stick->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    in->PushPointer(Engine::PointerPhase::Down, centre);
    Frame();
    in->PushPointer(Engine::PointerPhase::Move, centre + glm::vec2(80, 0));
    Frame();
    EXPECT_GT(stick->Horizontal(), 0.5f);
    hud->TurnInput(false);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_FALSE(stick->GetGameObject().ActiveSelf());
    hud->TurnInput(true);
    Frame();
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(HudFixture, PopUpGrowsOverADimmedBackgroundAndClosesOnATap)
{
    auto* popup = Object("Popup")->GetComponent<UpgradeUI>();
    Engine::GameObject* dim = Object("Dim");
    Engine::GameObject* content = Object("PopupContent");
    EXPECT_FALSE(dim->ActiveSelf());
    EXPECT_NEAR(popup->InitAlpha(), 0.6f, 1e-5f);
    int shows = 0, hides = 0;
    popup->OnShow.Subscribe([&] { ++shows; });
    popup->OnHide.Subscribe([&] { ++hides; });

    popup->Show();
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(hud->MainJoystick()->GetGameObject().ActiveSelf());  // no walking under a pop-up
    Run(0.6f);
    EXPECT_FLOAT_EQ(content->GetTransform().LocalScale().x, 1.0f);
    EXPECT_NEAR(dim->GetComponent<Engine::Image>()->Color().a, 0.6f, 1e-4f);

    // A tap on the dimmed background closes it.
    Engine::Input* in = runtime->GetWorld().GetService<Engine::Input>();
    in->PushPointer(Engine::PointerPhase::Down, {20, 20});
    Frame();
    in->PushPointer(Engine::PointerPhase::Up, {20, 20});
    Frame();
    EXPECT_TRUE(hud->MainJoystick()->GetGameObject().ActiveSelf());
    EXPECT_EQ(hides, 0);  // only once the hide has played
    Run(0.6f);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(dim->ActiveSelf());
    EXPECT_FALSE(content->ActiveSelf());
}

TEST_F(HudFixture, HuntZonePanelTextsIconsAndBounce)
{
    HuntZoneUI* panel = hud->GetHuntZoneUI();
    ASSERT_NE(panel, nullptr);
    panel->SetAmmo(0, 3);
    panel->SetLevel(2);
    panel->SetWeaponIcon(Weapon::Net);
    EXPECT_EQ(Object("AmmoText")->GetComponent<Engine::Text>()->GetText(), "0/3");
    EXPECT_EQ(Object("LevelText")->GetComponent<Engine::Text>()->GetText(), "2");
    EXPECT_EQ(Object("Weapon")->GetComponent<Engine::Image>()->Sprite, "net");
    panel->SetWeaponIcon(Weapon::Harpoon);
    EXPECT_EQ(Object("Weapon")->GetComponent<Engine::Image>()->Sprite, "harpoon");

    // Requests during a bounce and its quiet time are dropped.
    panel->BounceLevelIcon();
    EXPECT_TRUE(panel->Bouncing());
    Run(2.0f);
    panel->BounceLevelIcon();
    Run(2.1f);
    EXPECT_FALSE(panel->Bouncing());  // 1 s bounce + 3 s quiet, counted from the first request
    panel->BounceLevelIcon();
    EXPECT_TRUE(panel->Bouncing());

    // Show during a running hide completes the hide, then grows from zero.
    Engine::GameObject* content = Object("Content");
    panel->Show();
    Run(0.6f);
    panel->Hide();
    Run(0.2f);
    panel->Show();
    EXPECT_FLOAT_EQ(content->GetTransform().LocalScale().x, 0.0f);
    Run(0.6f);
    EXPECT_FLOAT_EQ(content->GetTransform().LocalScale().x, 1.0f);
}

// Stage texts arrive whenever the game says so: during a fade-in, a cross-fade or a fade-out.
// Whatever the timing, the last message is the one left on screen, fully visible.
TEST_F(HudFixture, TutorialTextsThatInterruptEachOtherEndOnTheLastMessage)
{
    struct Step
    {
        float after;      // seconds since the previous step
        const char* say;  // nullptr hides
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        const char* shown;  // nullptr: hidden at the end
    };
    const Case cases[] = {
        {"a second text during the first one's fade-in", {{0.0f, "A"}, {0.2f, "B"}}, "B"},
        {"a third text during a cross-fade", {{0.0f, "A"}, {0.8f, "B"}, {0.1f, "C"}}, "C"},
        {"a text during the fade-out of a hide", {{0.0f, "A"}, {0.8f, nullptr}, {0.2f, "B"}}, "B"},
        {"a hide during a cross-fade", {{0.0f, "A"}, {0.8f, "B"}, {0.1f, nullptr}}, nullptr},
        {"hide, show, hide again", {{0.0f, "A"}, {0.8f, nullptr}, {0.1f, "B"}, {0.1f, nullptr}}, nullptr},
    };
    Engine::Text* tutorial = hud->TutorialText();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const Step& step : c.steps)
        {
            Run(step.after);
            if (step.say != nullptr)
                hud->SetTutorialText(step.say);
            else
                hud->HideTutorialText();
        }
        Run(1.5f);
        if (c.shown == nullptr)
        {
            EXPECT_FALSE(tutorial->GetGameObject().ActiveSelf());
        }
        else
        {
            EXPECT_TRUE(tutorial->GetGameObject().ActiveSelf());
            EXPECT_EQ(tutorial->GetText(), c.shown);
            EXPECT_NEAR(tutorial->Color().a, 1.0f, 1e-3f);
        }
        hud->HideTutorialText();
        Run(1.0f);
    }
}

TEST_F(HudFixture, TheBobStartsFromRestEachTimeSoTheTextNeverClimbs)
{
    auto* rect = hud->TutorialText()->GetGameObject().GetComponent<Engine::RectTransform>();
    const float rest = rect->AnchoredPosition.y;
    for (int i = 0; i < 6; ++i)
    {
        hud->SetTutorialText("stage");
        Run(1.3f);  // stopped near the top of a bob
        hud->HideTutorialText();
        Run(0.6f);
    }
    hud->SetTutorialText("stage");
    Frame();
    EXPECT_LE(rect->AnchoredPosition.y, rest + 50.0f + 1e-3f);
}

TEST_F(HudFixture, AWarningEndsEarlyOnlyWhenItsOwnTextNoLongerHolds)
{
    Engine::Text* alarm = hud->AlarmText();
    hud->ShowWarningText("弹药用完了！");
    Run(0.3f);
    hud->HideWarningText("another warning");
    EXPECT_TRUE(hud->WarningRunning());
    hud->HideWarningText("弹药用完了！");
    EXPECT_FALSE(hud->WarningRunning());
    Run(0.6f);
    EXPECT_FALSE(alarm->GetGameObject().ActiveSelf());
    EXPECT_EQ(alarm->GetTransform().LocalScale(), glm::vec3(1.0f));
    // A new warning right after shows in full.
    hud->ShowWarningText("需要先购买提取器！");
    Run(0.5f);
    EXPECT_TRUE(alarm->GetGameObject().ActiveSelf());
    EXPECT_NEAR(alarm->Color().a, 1.0f, 1e-3f);
}
