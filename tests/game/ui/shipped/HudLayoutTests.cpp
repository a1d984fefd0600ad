#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "game/ui/BaseUIBehaviour.h"
#include "tests/core/PlayerFinger.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
    struct Shape
    {
        int width;
        int height;
    };

    // How far the tutorial text bobs up from its rest (LevelUI's default amplitude).
    constexpr float tutorialBob = 50.0f;

    bool Overlap(const Engine::Rect& a, const Engine::Rect& b)
    {
        return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
    }

    std::string Describe(const Engine::Rect& r)
    {
        return "(" + std::to_string(static_cast<int>(r.Min.x)) + "," + std::to_string(static_cast<int>(r.Min.y)) + ")-(" +
               std::to_string(static_cast<int>(r.Max.x)) + "," + std::to_string(static_cast<int>(r.Max.y)) + ")";
    }

    // The window rectangle an element takes when it is shown at its full size, whether or not the
    // game shows it right now.
    Engine::Rect ShownArea(ShippedGame& game, Engine::GameObject& object, float raise = 0.0f)
    {
        std::vector<std::pair<Engine::GameObject*, bool>> changed;
        for (Engine::Transform* at = &object.GetTransform(); at != nullptr; at = at->Parent())
        {
            changed.emplace_back(&at->GetGameObject(), at->GetGameObject().ActiveSelf());
            at->GetGameObject().SetActive(true);
        }
        glm::vec3 scale = object.GetTransform().LocalScale();
        object.GetTransform().SetLocalScale(glm::vec3(1.0f));
        auto* rect = object.GetComponent<Engine::RectTransform>();
        float restY = rect->AnchoredPosition.y;
        rect->AnchoredPosition.y += raise;
        Engine::UiLayout layout;
        layout.Build(game.World());
        const Engine::UiLayoutEntry* entry = layout.Find(&object);
        Engine::Rect area = entry != nullptr ? entry->ScreenArea : Engine::Rect{};
        rect->AnchoredPosition.y = restY;
        object.GetTransform().SetLocalScale(scale);
        for (auto& [each, active] : changed)
            each->SetActive(active);
        return area;
    }
}

// Every HUD element that can be on screen during play, at the portrait phone shape and at a
// landscape window: all inside the window, none over another. A short landscape canvas used to
// squeeze the tutorial plate onto the restart button and the hunt-zone panel onto the level caption.
TEST(HudLayout, NothingOverlapsOrLeavesTheScreenAtEitherShape)
{
    const std::vector<std::string> names = {"LevelWidgetPanel", "LevelWidgetRestart", "CoinCounter", "SettingsButton",
                                            "HuntZoneContent",  "TutorialText",       "AlarmText",   "RespawnPanel"};
    for (Shape shape : {Shape{540, 960}, Shape{1280, 800}, Shape{1080, 1920}, Shape{1920, 1080}})
    {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        ShippedGame game;
        std::string error;
        ASSERT_TRUE(game.Start(5, &error)) << error;
        game.Runtime().GetInput().SetScreenSize(shape.width, shape.height);
        game.Run(1.0f);
        PlayerFinger finger(game);

        std::vector<Engine::Rect> areas;
        for (const std::string& name : names)
        {
            Engine::GameObject* object = finger.Find(name);
            ASSERT_NE(object, nullptr) << name;
            Engine::Rect area = ShownArea(game, *object);
            if (name == "TutorialText")
            {
                // Its bob takes it higher than its rest.
                Engine::Rect raised = ShownArea(game, *object, tutorialBob);
                area.Min = glm::min(area.Min, raised.Min);
                area.Max = glm::max(area.Max, raised.Max);
            }
            EXPECT_GT(area.Size().x, 0.0f) << name << " is not laid out";
            EXPECT_TRUE(area.Min.x >= 0.0f && area.Min.y >= 0.0f && area.Max.x <= shape.width && area.Max.y <= shape.height)
                << name << " is cut at " << Describe(area);
            areas.push_back(area);
        }
        // The stick sits under the death notice on purpose (it is off while the player is down); it
        // only has to be whole.
        Engine::GameObject* stick = finger.Find("Joystick");
        ASSERT_NE(stick, nullptr);
        Engine::Rect stickArea = ShownArea(game, *stick);
        EXPECT_TRUE(stickArea.Min.x >= 0.0f && stickArea.Min.y >= 0.0f && stickArea.Max.x <= shape.width && stickArea.Max.y <= shape.height)
            << "the joystick is cut at " << Describe(stickArea);
        for (size_t a = 0; a < names.size(); ++a)
            for (size_t b = a + 1; b < names.size(); ++b)
                EXPECT_FALSE(Overlap(areas[a], areas[b]))
                    << names[a] << " " << Describe(areas[a]) << " overlaps " << names[b] << " " << Describe(areas[b]);
    }
}

// The showcase after a purchase: its banner stays under the level caption and the settings gear,
// which draw over it, and above its window, which keeps a size of its own, at the phone shape, a
// square and a landscape window; its button stays on screen.
TEST(HudLayout, TheShowcaseBannerClearsTheTopRowAndItsWindow)
{
    for (Shape shape : {Shape{540, 960}, Shape{1080, 1080}, Shape{1280, 800}, Shape{1920, 1080}})
    {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        ShippedGame game;
        std::string error;
        ASSERT_TRUE(game.Start(5, &error)) << error;
        game.Runtime().GetInput().SetScreenSize(shape.width, shape.height);
        game.Run(1.0f);
        PlayerFinger finger(game);
        auto area = [&](const char* name)
        {
            Engine::GameObject* object = finger.Find(name);
            EXPECT_NE(object, nullptr) << name;
            return object != nullptr ? ShownArea(game, *object) : Engine::Rect{};
        };
        auto onScreen = [&](const Engine::Rect& r)
        { return r.Min.x >= 0.0f && r.Min.y >= 0.0f && r.Max.x <= shape.width && r.Max.y <= shape.height; };
        Engine::Rect banner = area("NewLevelBanner");
        EXPECT_GT(banner.Size().y, 0.0f);
        EXPECT_TRUE(onScreen(banner)) << "the banner is cut at " << Describe(banner);
        for (const char* name : {"LevelWidgetPanel", "LevelWidgetRestart", "SettingsButton", "CoinCounter", "NewLevelWindowTop"})
        {
            Engine::Rect other = area(name);
            EXPECT_FALSE(Overlap(banner, other)) << "the banner " << Describe(banner) << " overlaps " << name << " " << Describe(other);
        }
        Engine::Rect window = area("NewLevelWindow");
        EXPECT_GT(window.Size().y, 0.1f * shape.height) << "the window " << Describe(window);
        Engine::Rect button = area("NewLevelOk");
        EXPECT_TRUE(onScreen(button)) << "the button is cut at " << Describe(button);
        Engine::Rect bottom = area("NewLevelWindowBottom");
        EXPECT_FALSE(Overlap(button, bottom)) << "the button " << Describe(button) << " overlaps the window " << Describe(bottom);
    }
}

// The two shops the upgrade pads open: whole on screen and clear of the level row, the coins and
// the settings gear, which stay over them, at every shape. A short landscape canvas used to put the
// player shop's close button on the coin counter.
TEST(HudLayout, TheShopPanelsClearTheTopRowAtEveryShape)
{
    const char* top[] = {"LevelWidgetPanel", "LevelWidgetRestart", "CoinCounter", "SettingsButton"};
    const char* panels[] = {"PlayerUpgradeContent", "PlayerUpgradeClose", "WeaponUpgradeContent", "WeaponUpgradeClose", "HarpoonTabButton"};
    for (Shape shape : {Shape{540, 960}, Shape{1080, 1080}, Shape{1280, 800}, Shape{1920, 1080}})
    {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        ShippedGame game;
        std::string error;
        ASSERT_TRUE(game.Start(5, &error)) << error;
        game.Runtime().GetInput().SetScreenSize(shape.width, shape.height);
        game.Run(1.0f);
        PlayerFinger finger(game);
        // Opened as their pads open them: the weapon shop slides up from below the screen.
        for (const char* shop : {"PlayerUpgradeUI", "WeaponUpgradeUI"})
        {
            Engine::GameObject* object = finger.Find(shop);
            ASSERT_NE(object, nullptr) << shop;
            object->GetComponent<Morvane::UI::BaseUIBehaviour>()->Show();
        }
        game.Run(1.5f);
        for (const char* name : panels)
        {
            Engine::GameObject* object = finger.Find(name);
            ASSERT_NE(object, nullptr) << name;
            Engine::Rect area = ShownArea(game, *object);
            EXPECT_GT(area.Size().y, 0.0f) << name;
            EXPECT_TRUE(area.Min.x >= 0.0f && area.Min.y >= 0.0f && area.Max.x <= shape.width && area.Max.y <= shape.height + 0.5f)
                << name << " is cut at " << Describe(area);
            for (const char* other : top)
            {
                Engine::GameObject* widget = finger.Find(other);
                ASSERT_NE(widget, nullptr) << other;
                Engine::Rect taken = ShownArea(game, *widget);
                EXPECT_FALSE(Overlap(area, taken)) << name << " " << Describe(area) << " overlaps " << other << " " << Describe(taken);
            }
        }
    }
}
