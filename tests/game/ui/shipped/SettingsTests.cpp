#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/flow/GameC.h"
#include "game/core/save/SaveLoadSystem.h"
#include "game/services/Taptic.h"
#include "game/ui/BaseUIBehaviour.h"
#include "game/ui/SettingsPanelUI.h"
#include "game/ui/SettingsUI.h"
#include "tests/core/PlayerFinger.h"
#include "tests/core/ShippedGame.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Morvane::UI;

namespace
{
    nlohmann::json StoredSettings(ShippedGame& game)
    {
        auto tree = nlohmann::json::parse(game.Runtime().Store().GetString(SaveLoadSystem::DataKey, "{}"), nullptr, false);
        return tree.is_object() && tree.contains("Settings") ? tree["Settings"] : nlohmann::json();
    }

    float MixerVolume(ShippedGame& game) { return game.World().GetService<Engine::AudioMixer>()->Volume(); }

    SettingsPanelUI* HudSettings(ShippedGame& game)
    {
        PlayerFinger finger(game);
        Engine::GameObject* object = finger.Find("Settings");
        return object != nullptr ? object->GetComponent<SettingsPanelUI>() : nullptr;
    }
}

// The whole path a player takes: the HUD's settings button, the two toggles, the save, and the
// next start of the game reading them back.
TEST(SettingsOnTheHud, TogglesApplyAtOnceAndSurviveARestart)
{
    std::string error;
    std::string save;
    {
        ShippedGame game;
        ASSERT_TRUE(game.Start(7, &error)) << error;
        game.Run(3.0f);
        SettingsPanelUI* settings = HudSettings(game);
        ASSERT_NE(settings, nullptr);
        PlayerFinger finger(game);

        // A fresh installation: both on.
        EXPECT_FALSE(settings->IsOpened());
        EXPECT_FLOAT_EQ(MixerVolume(game), 1.0f);
        EXPECT_TRUE(Taptic::TapticOn());
        EXPECT_EQ(settings->SoundIcon()->Sprite, "sound_on");
        EXPECT_EQ(settings->VibrationIcon()->Sprite, "vibration_on");

        finger.Tap("SettingsButton");
        EXPECT_TRUE(settings->IsOpened());
        game.Run(0.6f);
        Engine::CanvasGroup* holder = settings->SettingsHolder();
        ASSERT_NE(holder, nullptr);
        EXPECT_TRUE(holder->GetGameObject().ActiveSelf());
        EXPECT_NEAR(holder->GetTransform().LocalScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(settings->Background()->Color().a, settings->MaxBackgroundFadeAlpha(), 1e-4f);

        finger.Tap("SoundButton");
        EXPECT_EQ(StoredSettings(game)["SoundEnabled"]["Value"], false);  // written at once, no quiet period
        EXPECT_FLOAT_EQ(MixerVolume(game), 0.0f);
        EXPECT_EQ(settings->SoundIcon()->Sprite, "sound_off");

        Engine::Haptics& haptics = game.Runtime().GetHaptics();
        int playedBefore = haptics.PlayedCount();
        int linesBefore = Engine::Log::CountContaining("Haptics: ");
        finger.Tap("VibrationButton");
        EXPECT_FALSE(Taptic::TapticOn());
        EXPECT_EQ(StoredSettings(game)["VibrationEnabled"]["Value"], false);
        // The tick of the button that switched vibration off is already silent, and so is the rest.
        finger.Tap("SettingsCloseButton");
        game.Run(1.0f);
        EXPECT_EQ(haptics.PlayedCount(), playedBefore);
        EXPECT_EQ(Engine::Log::CountContaining("Haptics: "), linesBefore);
        EXPECT_FALSE(settings->IsOpened());
        EXPECT_FALSE(holder->GetGameObject().ActiveSelf());
        EXPECT_FALSE(settings->Background()->GetGameObject().ActiveSelf());

        save = game.Runtime().Store().GetString(SaveLoadSystem::DataKey, "");
    }
    // The singletons of one game at a time: the first is gone before the second starts.
    ShippedGame again;
    ASSERT_TRUE(again.Start(7, &error, save)) << error;
    again.Run(3.0f);
    SettingsPanelUI* reread = HudSettings(again);
    ASSERT_NE(reread, nullptr);
    EXPECT_FLOAT_EQ(MixerVolume(again), 0.0f);
    EXPECT_FALSE(Taptic::TapticOn());
    EXPECT_EQ(again.Runtime().GetHaptics().PlayedCount(), 0);  // not even the level-loaded tap
    EXPECT_EQ(reread->SoundIcon()->Sprite, "sound_off");
    EXPECT_EQ(reread->VibrationIcon()->Sprite, "vibration_off");
}

// A panel that takes the whole screen while the settings are open puts the settings away, so they
// do not linger half-hidden behind it: each of the level's pop-ups as a pad opens it, and the end
// of the level.
TEST(SettingsOnTheHud, AFullScreenPanelOrTheLevelsEndClosesThem)
{
    std::string error;
    for (const char* panel : {"PlayerUpgradeUI", "WeaponUpgradeUI", "ExtractorUpgradeUI", "NewLevelUI", "level end"})
    {
        SCOPED_TRACE(panel);
        ShippedGame game;
        ASSERT_TRUE(game.Start(7, &error)) << error;
        game.Run(3.0f);
        SettingsPanelUI* settings = HudSettings(game);
        ASSERT_NE(settings, nullptr);
        PlayerFinger finger(game);
        finger.Tap("SettingsButton");
        game.Run(0.6f);
        ASSERT_TRUE(settings->IsOpened());

        if (std::string(panel) == "level end")
        {
            GameC::Instance()->LevelEnd(true);
        }
        else
        {
            Engine::GameObject* object = finger.Find(panel);
            ASSERT_NE(object, nullptr);
            auto* popUp = object->GetComponent<BaseUIBehaviour>();
            ASSERT_NE(popUp, nullptr);
            popUp->Show();
            EXPECT_TRUE(popUp->IsShown());
        }
        EXPECT_FALSE(settings->IsOpened());
        game.Run(1.0f);
        EXPECT_FALSE(settings->SettingsHolder()->GetGameObject().ActiveSelf());
        EXPECT_FALSE(settings->Background()->GetGameObject().ActiveSelf());
    }
}

namespace
{
    // A settings widget wired by code, its designer fields reachable.
    template <class Base>
    class Wired : public Base
    {
    public:
        void Wire(Engine::World& world)
        {
            auto image = [&](const char* name, Engine::GameObject* parent = nullptr)
            {
                Engine::GameObject* object = world.CreateGameObject(name);
                if (parent != nullptr)
                    object->GetTransform().SetParent(&parent->GetTransform());
                return object->AddComponent<Engine::Image>();
            };
            this->background = image("Background");
            Engine::Image* soundImage = image("SoundButton");
            this->soundButton = soundImage->GetGameObject().template AddComponent<Engine::Button>();
            this->sound = image("SoundIcon", &soundImage->GetGameObject());
            Engine::Image* vibrationImage = image("VibrationButton");
            this->vibrationButton = vibrationImage->GetGameObject().template AddComponent<Engine::Button>();
            this->vibration = image("VibrationIcon", &vibrationImage->GetGameObject());
            if constexpr (std::is_same_v<Base, SettingsPanelUI>)
            {
                Engine::GameObject* holder = world.CreateGameObject("Holder");
                this->settingsHolder = holder->AddComponent<Engine::CanvasGroup>();
                holder->SetActive(false);
                this->background->GetGameObject().SetActive(false);
            }
            else
            {
                // Closed at start: the toggles hidden, every alpha at 0.
                for (Engine::Graphic* graphic : std::initializer_list<Engine::Graphic*>{this->background.Get(), this->sound.Get(),
                                                                                        this->vibration.Get(), soundImage, vibrationImage})
                    graphic->SetColor({1, 1, 1, 0});
                soundImage->GetGameObject().SetActive(false);
                vibrationImage->GetGameObject().SetActive(false);
            }
        }
        Engine::Image* BackgroundImage() const { return this->background.Get(); }
        Engine::Image* SoundButtonImage() const { return this->soundButton->GetGameObject().template GetComponent<Engine::Image>(); }
        Engine::CanvasGroup* Holder() const
        {
            if constexpr (std::is_same_v<Base, SettingsPanelUI>)
                return this->SettingsHolder();
            return nullptr;
        }
    };

    class SettingsWidgetTest : public ::testing::Test
    {
    protected:
        SettingsWidgetTest()
        {
            world.AddService(std::make_shared<Engine::TweenManager>());
            world.CreateScene("Settings", "", 0);
        }
        template <class Base>
        Wired<Base>* Make()
        {
            auto* widget = world.CreateGameObject("Settings")->AddComponent<Wired<Base>>();
            widget->Wire(world);
            world.Step(1.0f / 60.0f);
            return widget;
        }
        void Run(float seconds)
        {
            for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
                world.Step(1.0f / 60.0f);
        }
        Engine::World world;
    };

    struct PressCase
    {
        const char* Name;
        std::vector<float> GapsBefore;  // seconds of play before each press
        bool Open;
    };
}

// Quick presses turn a running fade round; the last press decides, and the fade always lands
// exactly on fully shown or fully hidden.
TEST_F(SettingsWidgetTest, FadingTogglesEndAsTheLastPressSays)
{
    const PressCase cases[] = {
        {"one press opens", {0.0f}, true},
        {"second press closes", {0.0f, 0.5f}, false},
        {"two quick presses close", {0.0f, 0.05f}, false},
        {"three quick presses open", {0.0f, 0.05f, 0.05f}, true},
    };
    for (const PressCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        auto* settings = Make<SettingsUI>();
        for (float gap : c.GapsBefore)
        {
            Run(gap);
            settings->OnSettingsButonClicked();
        }
        Run(0.5f);
        EXPECT_EQ(settings->IsOpened(), c.Open);
        EXPECT_EQ(settings->SoundButton()->GetGameObject().ActiveSelf(), c.Open);
        EXPECT_EQ(settings->VibrationButton()->GetGameObject().ActiveSelf(), c.Open);
        float alpha = c.Open ? 1.0f : 0.0f;
        EXPECT_FLOAT_EQ(settings->BackgroundImage()->Color().a, alpha);
        EXPECT_FLOAT_EQ(settings->SoundIcon()->Color().a, alpha);
        EXPECT_FLOAT_EQ(settings->SoundButtonImage()->Color().a, alpha);
    }
}

// Opening the panel again while it still fades out must not let the old close hide it.
TEST_F(SettingsWidgetTest, PanelReopenedWhileClosingStaysOpen)
{
    const PressCase cases[] = {
        {"open", {0.0f}, true},
        {"open then close", {0.0f, 0.6f}, false},
        {"reopened mid-close", {0.0f, 0.6f, 0.2f}, true},
        {"closed mid-open", {0.0f, 0.2f}, false},
    };
    for (const PressCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        auto* settings = Make<SettingsPanelUI>();
        for (float gap : c.GapsBefore)
        {
            Run(gap);
            settings->OnSettingsButonClicked();
        }
        Run(0.7f);
        EXPECT_EQ(settings->IsOpened(), c.Open);
        EXPECT_EQ(settings->Holder()->GetGameObject().ActiveSelf(), c.Open);
        EXPECT_EQ(settings->BackgroundImage()->GetGameObject().ActiveSelf(), c.Open);
        if (c.Open)
        {
            EXPECT_FLOAT_EQ(settings->Holder()->Alpha, 1.0f);
            EXPECT_NEAR(settings->Holder()->GetTransform().LocalScale().x, 1.0f, 1e-4f);
            EXPECT_NEAR(settings->BackgroundImage()->Color().a, settings->MaxBackgroundFadeAlpha(), 1e-4f);
        }
    }
}
