#include "tests/app/AppTest.h"

namespace
{
    // Window pixels of the shipped layout at 540x960: the HUD's settings button and sound toggle,
    // the settings title to hold, the access panel's field and login, the console's toggle and its
    // "+1000" button.
    constexpr const char* SettingsAndConsoleScript = R"([
        {"t": 3.0, "pointer": "down", "x": 497, "y": 110}, {"t": 3.1, "pointer": "up", "x": 497, "y": 110},
        {"t": 4.0, "pointer": "down", "x": 180, "y": 396}, {"t": 4.1, "pointer": "up", "x": 180, "y": 396},
        {"t": 5.0, "pointer": "down", "x": 270, "y": 252}, {"t": 10.2, "pointer": "up", "x": 270, "y": 252},
        {"t": 11.0, "pointer": "down", "x": 270, "y": 271}, {"t": 11.1, "pointer": "up", "x": 270, "y": 271},
        {"t": 11.5, "text": "2580"},
        {"t": 12.0, "pointer": "down", "x": 188, "y": 372}, {"t": 12.1, "pointer": "up", "x": 188, "y": 372},
        {"t": 13.0, "pointer": "down", "x": 49, "y": 34}, {"t": 13.1, "pointer": "up", "x": 49, "y": 34},
        {"t": 14.0, "pointer": "down", "x": 255, "y": 321}, {"t": 14.1, "pointer": "up", "x": 255, "y": 321}
    ])";

    class AppDeveloperToolsTest : public AppTest
    {
    protected:
        nlohmann::ordered_json Play(const AppProcess::Environment& environment)
        {
            std::filesystem::path script = Root() / "tools.json";
            std::filesystem::path dump = Root() / "dump.json";
            WriteText(script, SettingsAndConsoleScript);
            AppResult result = Run({"--headless", "--data-dir", DataDir().string(), "--frames", "1020", "--seed", "3", "--input-script",
                                    script.string(), "--dump-state", dump.string()},
                                   environment);
            EXPECT_EQ(result.ExitCode, 0) << result.Describe();
            return ReadJson(dump)["save"];
        }
    };
}

TEST_F(AppDeveloperToolsTest, TappedSettingsAndTheConsoleReachTheSave)
{
    nlohmann::ordered_json save = Play(Environment());
    EXPECT_EQ(save["Settings"]["SoundEnabled"]["Value"], false);
    EXPECT_EQ(save["Settings"]["VibrationEnabled"]["Value"], true);
    EXPECT_EQ(save["Game"]["Coins"]["Value"], 1100);

    // The next start reads the setting back.
    std::filesystem::path dump = Root() / "again.json";
    AppResult again = RunHeadless({"--frames", "120", "--dump-state", dump.string()});
    EXPECT_EQ(again.ExitCode, 0) << again.Describe();
    EXPECT_EQ(ReadJson(dump)["save"]["Settings"]["SoundEnabled"]["Value"], false);
}

TEST_F(AppDeveloperToolsTest, TheAccessCodeIsASetting)
{
    AppProcess::Environment environment = Environment();
    environment.Set["BRAINSQUEEZE_DEV_ACCESS_CODE"] = "1111";
    nlohmann::ordered_json save = Play(environment);
    EXPECT_EQ(save["Settings"]["SoundEnabled"]["Value"], false);
    EXPECT_EQ(save["Game"]["Coins"]["Value"], 100);  // 2580 no longer opens the console
    std::string log = ReadText(DataDir() / "brainsqueeze.log");
    EXPECT_EQ(log.find("1111"), std::string::npos);
}
