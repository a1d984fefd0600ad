#include "tests/app/AppTest.h"

namespace
{
    class AppInputScriptTest : public AppTest
    {
    };

    struct BadScript
    {
        std::string Text;
        std::string Step;  // the message must name it
    };
}

TEST_F(AppInputScriptTest, BadStepsExitWithTwoAndNameTheStep)
{
    const std::string good = R"({"t": 0, "joystick": [0, 1]})";
    const std::vector<BadScript> cases = {
        {R"([{"t": -1, "joystick": [0, 0]}])", "step 0"},
        {"[" + good + R"(, {"joystick": [0, 0]}])", "step 1"},                        // no time
        {"[" + good + R"(, {"t": "1", "joystick": [0, 0]}])", "step 1"},              // time as text
        {"[" + good + R"(, {"t": 1}])", "step 1"},                                    // no input at all
        {"[" + good + R"(, {"t": 1, "joystick": [0, 0], "key": "F11"}])", "step 1"},  // two inputs
        {"[" + good + R"(, {"t": 1, "joystick": [1.5, 0]}])", "step 1"},
        {"[" + good + R"(, {"t": 1, "joystick": [0]}])", "step 1"},
        {"[" + good + R"(, {"t": 1, "pointer": "tap", "x": 1, "y": 1}])", "step 1"},
        {"[" + good + R"(, {"t": 1, "pointer": "down", "x": 1}])", "step 1"},
        {"[" + good + R"(, {"t": 1, "pointer": "down", "x": 1, "y": 1, "id": 0.5}])", "step 1"},
        {"[" + good + R"(, {"t": 1, "key": ""}])", "step 1"},
        {"[" + good + R"(, {"t": 1, "key": "F11", "action": "hold"}])", "step 1"},
        {"[" + good + R"(, {"t": 1, "key": "F11", "wait": 2}])", "step 1"},  // unknown key
        {"[" + good + R"(, {"t": 1, "text": 1234}])", "step 1"},
        {"[" + good + ", " + good + R"(, 5])", "step 2"},
    };
    for (size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE("script: " + cases[i].Text);
        std::filesystem::path script = Root() / ("script" + std::to_string(i) + ".json");
        WriteText(script, cases[i].Text);
        AppResult result = RunHeadless({"--frames", "10", "--input-script", script.string()});
        EXPECT_EQ(result.ExitCode, 2) << result.Describe();
        EXPECT_NE(result.Err.find(cases[i].Step), std::string::npos) << result.Describe();
        EXPECT_NE(result.Err.find(script.string()), std::string::npos) << result.Describe();
        EXPECT_FALSE(std::filesystem::exists(DataDir() / "save.db")) << "a rejected script must not start the game";
    }
}

TEST_F(AppInputScriptTest, UnusableScriptFilesExitWithTwoAndNameTheFile)
{
    // Pairs of file name and content. An empty content means the file is left out, so the game is
    // given a path where nothing exists.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"not-json.json", "[{\"t\": 0,"}, {"not-a-list.json", R"({"t": 0, "joystick": [0, 1]})"}, {"missing.json", ""},  // not written
    };
    for (const auto& [name, text] : files)
    {
        SCOPED_TRACE(name);
        std::filesystem::path script = Root() / name;
        if (!text.empty())
            WriteText(script, text);
        AppResult result = RunHeadless({"--frames", "10", "--input-script", script.string()});
        EXPECT_EQ(result.ExitCode, 2) << result.Describe();
        EXPECT_NE(result.Err.find(script.string()), std::string::npos) << result.Describe();
    }
}

TEST_F(AppInputScriptTest, GoodScriptRunsToTheEnd)
{
    std::filesystem::path script = Root() / "play.json";
    WriteText(script, R"([
        {"t": 0.1, "joystick": [0, 1]},
        {"t": 0.5, "joystick": [-0.5, 0.25]},
        {"t": 0.6, "pointer": "down", "x": 270, "y": 800},
        {"t": 0.7, "pointer": "move", "x": 300, "y": 760},
        {"t": 0.8, "pointer": "up", "x": 300, "y": 760},
        {"t": 0.9, "key": "F11"},
        {"t": 1.0, "key": "Space", "action": "down"},
        {"t": 1.1, "key": "Space", "action": "up"},
        {"t": 1.2, "joystick": [0, 0]},
        {"t": 1.3, "text": "12"}
    ])");
    // 120 frames are two seconds of game time, past the last step.
    AppResult result = RunHeadless({"--frames", "120", "--input-script", script.string()});
    ASSERT_EQ(result.ExitCode, 0) << result.Describe();
    EXPECT_NE(result.Out.find("Ran 120 frames"), std::string::npos) << result.Describe();
}
