#include "engine/core/Haptics.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/level/MenuUI.h"
#include "game/trade/CoinsAnimator.h"
#include "game/ui/CoinsPulseUI.h"
#include "game/ui/GetX3RewardLoseUI.h"
#include "game/ui/GetX3RewardWinUI.h"
#include "game/ui/LevelsProgressUI.h"
#include "game/ui/ReviveLoseUI.h"
#include "game/ui/ReviveTimerUI.h"
#include "game/ui/UILevelScore.h"
#include "game/ui/UILevelScoreBonus.h"
#include "tests/game/endscreens/EndScreensFixture.h"

#include <climits>
#include <vector>

using namespace Morvane::UI;

namespace
{
    // Screens assembled in code over the shipped menu canvas, their designer fields set here.
    class TestScore : public UILevelScore
    {
    public:
        void Wire(Engine::Text* text, Engine::GameObject* image)
        {
            label = text;
            scoreText = text;
            scoreImage = image;
            scoreTextFormat = "F1";
        }
        Engine::Text* label = nullptr;
    };

    template <class Screen>
    class TestRewardScreen : public Screen
    {
    public:
        void Wire(Engine::GameObject* root, Engine::Button* main, Engine::Button* reward, Engine::Button* noThanks, Engine::Text* noAd)
        {
            this->content = root;
            this->canvasGroup = root->GetComponent<Engine::CanvasGroup>();
            this->fadeTime = 0.2f;
            this->rewardButton = reward;
            this->noThanksButton = noThanks;
            this->adUnavailableText = noAd;
            if constexpr (std::is_base_of_v<WinUI, Screen>)
                this->continueButton = main;
            else
                this->restartButton = main;
        }
        void WireScore(UILevelScore* widget) { this->score = widget; }
        void WireTimer(ReviveTimerUI* timer) { this->reviveTimerUI = timer; }
    };

    class TestTimer : public ReviveTimerUI
    {
    public:
        void Wire(Engine::Image* bar, Engine::Text* text)
        {
            timerBar = bar;
            timerText = text;
        }
    };

    enum class Kind
    {
        X3Win,
        X3Lose,
        Revive,
    };
    const char* Name(Kind kind) { return kind == Kind::X3Win ? "x3 win" : kind == Kind::X3Lose ? "x3 lose" : "revive"; }
}

class EndScreens : public EndScreensFixture
{
protected:
    void SetUp() override
    {
        StartGame();
        Engine::Haptics::Backend haptics;
        haptics.Play = [this](Engine::HapticPreset preset)
        {
            played.emplace_back(Engine::HapticPresetName(preset), frame);
            return true;
        };
        game.Runtime().GetHaptics().SetBackend(haptics);
    }

    Engine::GameObject* Ui(const std::string& name, Engine::GameObject* parent)
    {
        Engine::GameObject* object = game.World().CreateGameObject(name);
        object->GetTransform().SetParent(&parent->GetTransform());
        object->AddComponent<Engine::RectTransform>();
        return object;
    }
    template <class T>
    T* UiWith(const std::string& name, Engine::GameObject* parent)
    {
        return Ui(name, parent)->AddComponent<T>();
    }

    // Builds one reward screen under the menu, initialised as the panels are at start-up.
    BaseEndScreenUI* Build(Kind kind)
    {
        Engine::GameObject* holder = MenuUI::InstanceOrNull()->UIHolder();
        Engine::GameObject* root = Ui(std::string("Test ") + Name(kind), holder);
        root->AddComponent<Engine::CanvasGroup>();
        Engine::GameObject* content = Ui("Content", root);
        main = UiWith<Engine::Button>("Main", content);
        reward = UiWith<Engine::Button>("Reward", content);
        noThanks = UiWith<Engine::Button>("NoThanks", content);
        noAd = UiWith<Engine::Text>("NoAd", content);
        score = UiWith<TestScore>("Score", content);
        score->Wire(UiWith<Engine::Text>("ScoreText", &score->GetGameObject()), Ui("ScoreCoin", &score->GetGameObject()));
        CoinsAnimator* flight = CoinsAnimator::InstanceOrNull();
        BaseEndScreenUI* screen = nullptr;
        auto wire = [&](auto* made)
        {
            made->Wire(content, main, reward, noThanks, noAd);
            screen = made;
        };
        switch (kind)
        {
        case Kind::X3Win:
        {
            auto* made = root->AddComponent<TestRewardScreen<GetX3RewardWinUI>>();
            wire(made);
            made->WireScore(score);
            break;
        }
        case Kind::X3Lose:
        {
            auto* made = root->AddComponent<TestRewardScreen<GetX3RewardLoseUI>>();
            wire(made);
            made->WireScore(score);
            break;
        }
        case Kind::Revive:
        {
            timer = UiWith<TestTimer>("Timer", content);
            timerBar = UiWith<Engine::Image>("Bar", &timer->GetGameObject());
            timerText = UiWith<Engine::Text>("Seconds", &timer->GetGameObject());
            timer->Wire(timerBar, timerText);
            auto* made = root->AddComponent<TestRewardScreen<ReviveLoseUI>>();
            wire(made);
            made->WireTimer(timer);
            break;
        }
        }
        game.Frame();  // wakes and starts
        screen->Init();
        screen->HideInstant();
        screen->SetCoinsFlight(flight, flight);
        return screen;
    }

    void Step(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i)
        {
            ++frame;
            game.Frame();
        }
    }
    void Press(Engine::Button* button)
    {
        ++frame;
        button->Press();
    }
    bool Active(Engine::Component* part) { return part->GetGameObject().ActiveInHierarchy(); }
    int Selections(int atFrame) const
    {
        int count = 0;
        for (const auto& [name, when] : played)
            count += name == std::string("selection") && when == atFrame;
        return count;
    }
    void AdsAvailable(bool available)
    {
        Backend().SetRewardedAdMode(available ? ServiceBackend::RewardedAds::Watched : ServiceBackend::RewardedAds::None);
    }

    Engine::Button* main = nullptr;
    Engine::Button* reward = nullptr;
    Engine::Button* noThanks = nullptr;
    Engine::Text* noAd = nullptr;
    TestScore* score = nullptr;
    TestTimer* timer = nullptr;
    Engine::Image* timerBar = nullptr;
    Engine::Text* timerText = nullptr;
    std::vector<std::pair<std::string, int>> played;
    int frame = 0;
};

TEST_F(EndScreens, TheTripleRewardIsCreditedOnceHoweverOftenTheRewardIsAsked)
{
    struct Case
    {
        Kind kind;
        float pressAt;  // before or after the first count-up has paid
    };
    for (const Case& c : {Case{Kind::X3Win, 0.4f}, Case{Kind::X3Win, 3.0f}, Case{Kind::X3Lose, 0.4f}, Case{Kind::X3Lose, 3.0f}})
    {
        SCOPED_TRACE(std::string(Name(c.kind)) + " pressed at " + std::to_string(c.pressAt));
        AdsAvailable(true);
        BaseEndScreenUI* screen = Build(c.kind);
        data->Game.Coins.SetValue(1000);
        int adsBefore = Backend().CountOf("ads", "ShowRewarded");
        screen->Show();
        Step(c.pressAt);
        Press(reward);
        Press(reward);
        EXPECT_EQ(Backend().CountOf("ads", "ShowRewarded"), adsBefore + 1);
        // The reward also arriving twice from the ad network pays nothing more.
        if (auto* win = dynamic_cast<BaseRewardWinUI*>(screen))
            win->OnRewardedAdShown();
        if (auto* lose = dynamic_cast<BaseRewardLoseUI*>(screen))
            lose->OnRewardedAdShown();
        Step(8.0f);
        EXPECT_EQ(data->Game.Coins.Value(), 1300);
        EXPECT_TRUE(Active(main));
        EXPECT_FALSE(Active(reward));
        EXPECT_FALSE(Active(noThanks));  // the pending no-thanks was called off
        screen->HideInstant();
    }
}

TEST_F(EndScreens, WithoutAnAdTheRewardSaysSoAndNoThanksStillLeads)
{
    for (Kind kind : {Kind::X3Win, Kind::X3Lose, Kind::Revive})
    {
        SCOPED_TRACE(Name(kind));
        AdsAvailable(false);
        BaseEndScreenUI* screen = Build(kind);
        data->Game.Coins.SetValue(1000);
        screen->Show();
        Step(1.0f);
        Press(reward);
        EXPECT_TRUE(Active(noAd));
        EXPECT_FALSE(noAd->GetText().empty());
        EXPECT_TRUE(Active(reward));
        EXPECT_TRUE(reward->Interactable);
        EXPECT_FALSE(Active(main));
        Step(3.2f);
        ASSERT_TRUE(Active(noThanks));
        EXPECT_EQ(data->Game.Coins.Value(), kind == Kind::Revive ? 1000 : 1100);

        int fades = 0;
        int levelBefore = data->Game.Level.Value();
        Engine::Subscription fade(Game().OnShowFadeUI, [&] { ++fades; });
        Press(noThanks);
        int selections = Selections(frame);
        Press(noThanks);  // a second tap during the fade out
        // Declining a win goes on to the next level, declining a loss plays the level again, once.
        EXPECT_EQ(fades, 1);
        EXPECT_EQ(data->Game.Level.Value(), kind == Kind::X3Win ? levelBefore + 1 : levelBefore);
        // The triple-reward screens tick twice in the same frame on declining; revive ticks twice too.
        EXPECT_EQ(selections, 2);
        EXPECT_EQ(Selections(frame), 0);
        ASSERT_TRUE(RunUntil([] { return LevelLoaded(); }, 6.0f));
    }
}

TEST_F(EndScreens, NoThanksAppearsAfterItsDelayOfGameTimeOnly)
{
    struct Case
    {
        float timeScale;
        float seconds;  // frames of this many real seconds
        bool shown;
    };
    const Case cases[] = {{1.0f, 3.9f, false}, {1.0f, 4.1f, true}, {0.5f, 7.0f, false}, {0.5f, 8.3f, true}, {0.0f, 12.0f, false}};
    for (Kind kind : {Kind::X3Lose, Kind::X3Win})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(Name(kind)) + " at scale " + std::to_string(c.timeScale) + " after " + std::to_string(c.seconds));
            BaseEndScreenUI* screen = Build(kind);
            game.World().GetTime().SetTimeScale(c.timeScale);
            screen->Show();
            Step(c.seconds);
            EXPECT_EQ(Active(noThanks), c.shown);
            EXPECT_FALSE(Active(main));
            game.World().GetTime().SetTimeScale(1.0f);
            screen->HideInstant();
        }
}

TEST_F(EndScreens, TheReviveCountdownRunsOutAndWaitsAndStartsAgainOnAnotherShow)
{
    BaseEndScreenUI* screen = Build(Kind::Revive);
    struct Mark
    {
        float at;  // seconds since Show
        const char* label;
        float bar;
    };
    // The label changes at 1.5 s, 2.5 s, … 10.5 s; the bar empties in one-second linear steps from 0.5 s.
    const Mark marks[] = {{0.2f, "10", 1.0f}, {1.0f, "10", 0.95f}, {1.6f, "9", 0.89f},
                          {4.6f, "6", 0.59f}, {10.6f, "0", 0.0f},  {14.0f, "0", 0.0f}};
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round == 0 ? "first show" : "shown again");
        screen->Show();
        float elapsed = 0.0f;
        for (const Mark& mark : marks)
        {
            Step(mark.at - elapsed);
            elapsed = mark.at;
            EXPECT_EQ(timerText->GetText(), mark.label) << "at " << mark.at << " s";
            EXPECT_NEAR(timerBar->GetFillAmount(), mark.bar, 0.03f) << "at " << mark.at << " s";
        }
        // Running out changes nothing: the screen stays for a button.
        EXPECT_FALSE(timer->IsRunning());
        EXPECT_TRUE(screen->IsShown());
        EXPECT_TRUE(Active(noThanks));
        if (round == 0)
            screen->HideInstant();
    }
    // A watched ad stops a running countdown and offers the way on, which carries on without a restart.
    AdsAvailable(true);
    screen->Show();
    Step(2.0f);
    Press(reward);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(timerText->GetText(), "9");
    int fades = 0;
    Engine::Subscription fade(Game().OnShowFadeUI, [&] { ++fades; });
    Press(main);
    Step(0.5f);
    EXPECT_FALSE(screen->IsShown());
    EXPECT_EQ(fades, 0);
}

TEST_F(EndScreens, ScoresAreCreditedOnceAsWholeCoinsEvenWhenTheScreenOrTheLevelGoesFirst)
{
    enum class Leave
    {
        Stay,
        HideMidCountUp,
        RestartMidFlight,
    };
    struct Case
    {
        float value;
        Leave leave;
        int credited;
        const char* shown;
    };
    const Case cases[] = {{100.0f, Leave::Stay, 100, "100.0"},
                          {99.9f, Leave::Stay, 99, "99.9"},
                          {250.0f, Leave::HideMidCountUp, 250, nullptr},
                          {250.0f, Leave::RestartMidFlight, 250, nullptr}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + " leave " + std::to_string(static_cast<int>(c.leave)));
        Build(Kind::X3Lose);  // for its score widget and the coin flight
        score->GetTransform().Parent()->GetGameObject().SetActive(true);
        data->Game.Coins.SetValue(10);
        score->AnimateScore(0.5f);
        score->SetScore(c.value);
        if (c.leave == Leave::HideMidCountUp)
        {
            Step(0.9f);
            EXPECT_EQ(data->Game.Coins.Value(), 10);
            score->CreditPending();
        }
        if (c.leave == Leave::RestartMidFlight)
        {
            ASSERT_TRUE(RunUntil([] { return CoinsAnimator::InstanceOrNull()->CoinsInFlight() > 0; }, 3.0f));
            Game().RestartLevel();
            ASSERT_TRUE(RunUntil([] { return CoinsAnimator::InstanceOrNull() == nullptr; }, 3.0f));
            ASSERT_TRUE(RunUntil([] { return LevelLoaded(); }, 6.0f));
        }
        Step(6.0f);
        EXPECT_EQ(data->Game.Coins.Value(), 10 + c.credited);
        if (c.shown != nullptr)
        {
            EXPECT_EQ(score->label->GetText(), c.shown);
        }
        Step(3.0f);
        EXPECT_EQ(data->Game.Coins.Value(), 10 + c.credited);
    }
}

TEST_F(EndScreens, CoinLabelsShowThePlainCount)
{
    for (int coins : {0, 999, 1000, INT_MAX})
    {
        data->Game.Coins.SetValue(coins);
        game.Frame();
        // The level's counter and the one over the end screens.
        EXPECT_EQ(Label("CoinText"), std::to_string(coins));
        EXPECT_EQ(Label("MenuCoinsText"), std::to_string(coins));
    }
}

TEST_F(EndScreens, TheLevelRowMarksDoneCurrentAndComingLevelsInACycleOfSeven)
{
    auto* row = Object("WinProgress")->GetComponent<LevelsProgressUI>();
    ASSERT_EQ(row->Levels().size(), 7u);
    struct Case
    {
        int level;
        int current;
    };
    for (const Case& c : {Case{1, 0}, Case{7, 6}, Case{8, 0}, Case{10, 2}})
    {
        SCOPED_TRACE("level " + std::to_string(c.level));
        data->Game.Level.SetValue(c.level);
        row->Refresh();
        for (int i = 0; i < 7; ++i)
        {
            LevelInProgressBarUI* slot = row->Levels()[static_cast<size_t>(i)].Get();
            EXPECT_EQ(slot->Pulsing(), i == c.current) << "slot " << i;
            if (i != c.current)
            {
                EXPECT_EQ(slot->Icon()->Sprite, i < c.current ? "star" : "lock") << "slot " << i;
            }
        }
    }
    // The slot centres are evenly spaced whatever the two templates' widths.
    std::vector<float> xs;
    for (const auto& slot : row->Levels())
        xs.push_back(slot->GetGameObject().GetComponent<Engine::RectTransform>()->AnchoredPosition.x);
    for (size_t i = 1; i < xs.size(); ++i)
        EXPECT_NEAR(xs[i] - xs[i - 1], xs[1] - xs[0], 0.01f);
    EXPECT_NEAR(xs.front() + xs.back(), 0.0f, 0.01f);
}

TEST_F(EndScreens, OnlyACoinGainPulsesTheCounter)
{
    auto* pulse = Object("MenuCoins")->GetComponent<CoinsPulseUI>();
    struct Step
    {
        int coins;
        bool pulses;
    };
    data->Game.Coins.SetValue(100);
    game.Run(1.0f);
    for (const Step& s : {Step{90, false}, Step{95, true}, Step{40, false}, Step{41, true}})
    {
        SCOPED_TRACE(s.coins);
        game.Run(1.0f);  // the last pulse has ended
        data->Game.Coins.SetValue(s.coins);
        EXPECT_EQ(pulse->Pulsing(), s.pulses);
    }
}

TEST_F(EndScreens, TheBonusScoreCountsScoreBonusAndTotalUpAndCreditsTheScoreOnce)
{
    Engine::GameObject* holder = Ui("BonusScore", MenuUI::InstanceOrNull()->UIHolder());
    auto* bonus = holder->AddComponent<UILevelScoreBonus>();
    game.Frame();
    data->Game.Coins.SetValue(10);
    bonus->SetBonus(1.5f);
    bonus->AnimateScore(0.5f);
    bonus->SetScore(40.0f);
    EXPECT_FLOAT_EQ(bonus->Total(), 60.0f);
    Step(1.0f);
    EXPECT_LT(bonus->TextTotal(), 1.0f);  // the total counts up last
    Step(6.0f);
    EXPECT_FLOAT_EQ(bonus->TextScore(), 40.0f);
    EXPECT_FLOAT_EQ(bonus->TextBonus(), 1.5f);
    EXPECT_FLOAT_EQ(bonus->TextTotal(), 60.0f);
    EXPECT_EQ(data->Game.Coins.Value(), 50);
    Step(3.0f);
    EXPECT_EQ(data->Game.Coins.Value(), 50);
}
