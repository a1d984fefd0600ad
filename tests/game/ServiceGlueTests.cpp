/*
 * Drives the haptic, social and ad services of a started GameRuntime and checks what comes out at
 * the far end: presets and stops at a recording haptics backend, the time scale of the world's
 * clock, and the calls kept by run.Backend(). The services are static functions that take no
 * runtime, so a test starts its game before calling them; the social failure test makes a bare
 * World instead. The ad key test goes further and searches log entries and the files left in the
 * data folder.
 */
#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "game/services/AnalyticsHelper.h"
#include "game/services/FacebookHelper.h"
#include "game/services/MaxSDKHelper.h"
#include "game/services/ServiceBackend.h"
#include "game/services/Taptic.h"
#include "tests/game/GameTest.h"
#include "tests/game/TempFolder.h"

#include <cstdlib>
#include <string>
#include <vector>

class ServiceGlueTest : public GameTest
{
protected:
    void TearDown() override
    {
        // The environment belongs to the whole process, so a key left set here would still be
        // there for later tests.
        unsetenv("BRAINSQUEEZE_AD_SDK_KEY");
        GameTest::TearDown();
    }

    // Uses EXPECT_TRUE because the fatal ASSERT macros cannot be used in a function that returns a
    // value. A failed start is therefore reported, but the caller still gets the runtime and goes
    // on.
    GameRuntime& Started(const std::string& dataFolder = "")
    {
        GameRuntime& run = NewGame(GameRuntime::RealAssets(), dataFolder);
        EXPECT_TRUE(run.Start()) << run.Error();
        return run;
    }

    // Captures what reaches the device.
    void RecordHaptics(GameRuntime& run)
    {
        Engine::Haptics::Backend backend;
        // The callbacks write into the fixture's own members, so tests read played and stops
        // directly. Returning true reports the preset as played.
        backend.Play = [this](Engine::HapticPreset preset)
        {
            played.push_back(preset);
            return true;
        };
        backend.Stop = [this] { ++stops; };
        run.Runtime().GetHaptics().SetBackend(backend);
    }

    std::vector<Engine::HapticPreset> played;
    int stops = 0;
};

TEST_F(ServiceGlueTest, EachTapticMethodPlaysItsPresetOnlyWhileOn)
{
    using Preset = Engine::HapticPreset;
    // Pairs each static method with the one preset it must produce; both halves of the test walk
    // this same table, first with the switch on, then with it off.
    const std::vector<std::pair<void (*)(), Preset>> methods = {
        {&Taptic::Selection, Preset::Selection},     {&Taptic::Success, Preset::Success},
        {&Taptic::Warning, Preset::Warning},         {&Taptic::Failure, Preset::Failure},
        {&Taptic::Light, Preset::LightImpact},       {&Taptic::Medium, Preset::MediumImpact},
        {&Taptic::Heavy, Preset::HeavyImpact},       {&Taptic::SoftImpact, Preset::SoftImpact},
        {&Taptic::RigidImpact, Preset::RigidImpact}, {&Taptic::Default, Preset::DefaultVibration},
    };
    GameRuntime& run = Started();
    RecordHaptics(run);
    ASSERT_TRUE(Taptic::TapticOn());
    for (const auto& [method, preset] : methods)
    {
        // Cleared before each call so that the comparison below demands exactly one preset, not
        // merely that the right one is among those played.
        played.clear();
        method();
        EXPECT_EQ(played, std::vector<Preset>{preset}) << Engine::HapticPresetName(preset);
    }

    Taptic::SetTapticOn(false);
    played.clear();
    // An empty played list shows that the backend was not reached; the unchanged count shows that
    // the haptics service did not register a play either.
    int playedBefore = run.Runtime().GetHaptics().PlayedCount();
    for (const auto& [method, preset] : methods)
        method();
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(run.Runtime().GetHaptics().PlayedCount(), playedBefore);
}

TEST_F(ServiceGlueTest, SwitchingTapticOffStopsAPlayingHaptic)
{
    GameRuntime& run = Started();
    RecordHaptics(run);
    Engine::Haptics& haptics = run.Runtime().GetHaptics();
    Taptic::Medium();
    ASSERT_TRUE(haptics.IsPlaying());

    Taptic::SetTapticOn(false);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(haptics.IsPlaying());
    EXPECT_FALSE(Taptic::TapticOn());
    EXPECT_FALSE(haptics.Enabled()) << "the switch is the service's own flag";

    // Only a switch from on stops anything.
    Taptic::SetTapticOn(false);
    // Neither switching off again nor switching back on may reach the backend's Stop, so the count
    // stays at 1 from the first switch.
    Taptic::SetTapticOn(true);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(haptics.Enabled());
}

TEST_F(ServiceGlueTest, HidingTheGameForTheSocialSdkPausesTime)
{
    GameRuntime& run = Started();
    Engine::Time& time = run.World().GetTime();
    // The argument is true when the game is visible again: false sets the time scale to 0, true
    // puts it back to 1.
    FacebookHelper::OnHideGame(false);
    EXPECT_EQ(time.TimeScale(), 0.0f);
    FacebookHelper::OnHideGame(true);
    EXPECT_EQ(time.TimeScale(), 1.0f);

    // The same through the callback the SDK was started with.
    AnalyticsHelper::Init();
    run.Backend().SocialHideGame(false);
    EXPECT_EQ(time.TimeScale(), 0.0f);
    run.Backend().SocialHideGame(true);
    EXPECT_EQ(time.TimeScale(), 1.0f);
}

TEST_F(ServiceGlueTest, SocialSdkStartsOnceAndIsActivatedOnEveryInit)
{
    GameRuntime& run = Started();
    AnalyticsHelper::Init();
    AnalyticsHelper::Init();
    // No frame is stepped here, so the counts come from the two explicit Init calls: the first
    // initializes and activates, the second only activates.
    EXPECT_EQ(run.Backend().CountOf("social", "Init"), 1);
    EXPECT_EQ(run.Backend().CountOf("social", "ActivateApp"), 2);
    EXPECT_EQ(Engine::Log::CountContaining("Failed to Initialize the Facebook SDK"), 0);
}

TEST_F(ServiceGlueTest, SocialSdkFailureIsOnlyLogged)
{
    Engine::World world{1};  // no services at all
    FacebookHelper::Initialize();
    EXPECT_EQ(Engine::Log::CountContaining("Failed to Initialize the Facebook SDK"), 1);
}

TEST_F(ServiceGlueTest, AdSdkKeyNeverReachesALog)
{
    std::string key;
    const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-";
    // sizeof counts the terminating null, so the modulus is 63, the number of usable characters.
    // The indexes run 3, 10, 17 and so on (D, K, R) up to 59, then wrap to 3 at i = 9, giving 85
    // characters in a pattern that repeats every nine.
    for (int i = 0; i < 85; ++i)
        key += alphabet[(i * 7 + 3) % (sizeof(alphabet) - 1)];
    ASSERT_TRUE(MaxSDKHelper::IsWellFormedKey(key));

    struct Case
    {
        const char* name;
        std::string key;
        int warningsPerStart;
    };
    // The malformed key is 42 characters long: the first 40 of the good one and two exclamation
    // marks, which are not in the alphabet above. It must be kept out of the logs just as
    // strictly, even though it causes a warning.
    const Case cases[] = {{"well formed", key, 0}, {"malformed", key.substr(0, 40) + "!!", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Entries outlive a loop pass, so without this the second case would also count and search
        // what the first one logged.
        Engine::Log::ClearEntries();
        TempFolder data;
        // Set before the game starts so that both SDK starts see it; the last argument makes the
        // second case overwrite the first case's key.
        setenv("BRAINSQUEEZE_AD_SDK_KEY", c.key.c_str(), 1);
        GameRuntime& run = Started(data.Path());
        run.StepSeconds(1.0f);  // GameC starts the SDKs before its first frame
        AnalyticsHelper::Init();

        // One start comes from stepping the game and one from the explicit Init. The warning total
        // below relies on this: 2 * 0 for the good key, 2 * 1 for the malformed one.
        ASSERT_EQ(run.Backend().CountOf("ads", "Initialize"), 2);
        int warnings = 0;
        for (const auto& entry : Engine::Log::Entries())
        {
            EXPECT_EQ(entry.Message.find(c.key), std::string::npos) << entry.Message;
            warnings += entry.Level == Engine::LogLevel::Warning && entry.Message.find("BRAINSQUEEZE_AD_SDK_KEY") != std::string::npos;
        }
        EXPECT_EQ(warnings, 2 * c.warningsPerStart);
        // Dumping the whole recorded line searches all its fields at once. The keys hold no
        // character that JSON escapes, so a plain text search would find them.
        for (const auto& line : run.Backend().Recent())
            EXPECT_EQ(line.dump().find(c.key), std::string::npos) << line.dump();

        std::string userId;
        for (const auto& line : run.Backend().Recent())
        {
            if (line.value("sdk", "") != "ads")
                continue;
            // The record says that a key was set without saying which. The defaults are false, so
            // an ads line that lacks either field fails too.
            EXPECT_TRUE(line.value("keySet", false));
            EXPECT_TRUE(line.value("verboseLogging", false));
            // The first non-empty id found becomes the reference for the ads lines after it.
            if (userId.empty())
                userId = line.value("userId", "");
            EXPECT_EQ(line.value("userId", ""), userId) << "one device id for every start";
        }
        EXPECT_FALSE(userId.empty());

        // Files are read after shutdown, so anything written while shutting down is searched as
        // well.
        run.Shutdown();
        for (const char* file : {"analytics.jsonl", "brainsqueeze.log"})
        {
            std::string text = data.Read(file);
            // TempFolder::Read gives an empty string for a missing file, and the key search below
            // would pass on that without having looked at anything.
            EXPECT_FALSE(text.empty()) << file;
            EXPECT_EQ(text.find(c.key), std::string::npos) << file;
        }
        // Ends the game while its data folder still exists; data removes the folder at the end of
        // this pass. The reference run must not be used after this.
        game.reset();
    }
}
