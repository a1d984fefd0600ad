#include "tests/app/AppTest.h"
#include "tests/support/TreePaths.h"

#include <chrono>
#include <regex>

namespace
{
    class AppCommandLineTest : public AppTest
    {
    };

    struct BadCommandLine
    {
        std::vector<std::string> Arguments;
        std::string Flag;  // the message must name it
    };
}

TEST_F(AppCommandLineTest, HelpListsEveryFlagAndStartsNoGame)
{
    AppResult result = RunHeadless({"--help"});
    ASSERT_EQ(result.ExitCode, 0) << result.Describe();
    for (const char* flag :
         {"--headless", "--frames", "--data-dir", "--seed", "--input-script", "--dump-state", "--assets", "--version", "--help"})
        EXPECT_NE(result.Out.find(flag), std::string::npos) << "help does not list " << flag << "\n" << result.Out;
    EXPECT_FALSE(std::filesystem::exists(DataDir())) << "--help must not start the game";
}

TEST_F(AppCommandLineTest, VersionPrintsTheProjectVersionAndStartsNoGame)
{
    // The version is the one the build files give the project.
    std::string cmakeLists = ReadText(std::filesystem::path(BRAINSQUEEZE_ASSET_DIR).parent_path() / "CMakeLists.txt");
    // The match holds iterators into cmakeLists, so that string must stay alive and unchanged
    // until found[1] is read below.
    std::smatch found;
    ASSERT_TRUE(std::regex_search(cmakeLists, found, std::regex(R"(project\(Brainsqueeze VERSION ([0-9.]+))")));
    AppResult result = RunHeadless({"--version"});
    ASSERT_EQ(result.ExitCode, 0) << result.Describe();
    // Compares the whole of stdout, so an extra line or a missing newline fails too: for a project
    // version 1.2 it must be exactly "Brainsqueeze 1.2" and a newline.
    EXPECT_EQ(result.Out, "Brainsqueeze " + found[1].str() + "\n");
    EXPECT_FALSE(std::filesystem::exists(DataDir())) << "--version must not start the game";
    AppResult withValue = RunHeadless({"--version=2"});
    EXPECT_EQ(withValue.ExitCode, 2) << withValue.Describe();
}

TEST_F(AppCommandLineTest, BadCommandLinesExitWithTwoAndNameTheFlag)
{
    // No --frames in most rows: a line wrongly accepted would run headless until the timeout.
    const std::vector<BadCommandLine> cases = {
        {{"--bogus"}, "--bogus"},
        {{"--frames"}, "--frames"},
        {{"--frames", "abc"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "-5"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--frames", "99999999999999999999"}, "--frames"},
        {{"--frames="}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--data-dir"}, "--data-dir"},
        {{"--data-dir", "--frames", "5"}, "--data-dir"},  // a flag is not a folder
        {{"--input-script"}, "--input-script"},
        {{"--input-script", Root().string()}, "is a folder"},
        {{"--headless=no"}, "--headless"},
        {{"--clock-offset"}, "--clock-offset"},
        {{"--clock-offset", "an hour"}, "--clock-offset"},
        {{"--clock-offset", "1.5"}, "--clock-offset"},
        {{"--clock-offset", "9999999999999"}, "--clock-offset"},  // past a century
        {{"--data-dir", ""}, "--data-dir"},                       // not the real save folder
        {{"--dump-state", ""}, "--dump-state"},
        {{"--minutes", "1e-300"}, "--minutes"},  // shorter than one frame
        // Outputs written at the end are tried before the first frame.
        {{"--dump-state", (Root() / "no-such-folder" / "state.json").string()}, "--dump-state"},
        {{"--dump-state", Root().string()}, "--dump-state"},
        {{"--autoplay", "--minutes", "30", "--report-chart", Root().string()}, "--report-chart"},
        {{"--autoplay", "--minutes", "30", "--report", (Root() / "no-such-folder" / "r.jsonl").string()}, "--report"},
    };
    for (const BadCommandLine& row : cases)
    {
        std::string line;
        for (const std::string& argument : row.Arguments)
            line += " " + argument;
        SCOPED_TRACE("command line:" + line);
        std::vector<std::string> arguments = row.Arguments;
        arguments.insert(arguments.begin(), "--headless");
        AppResult result = Run(arguments, std::chrono::seconds(20));
        EXPECT_EQ(result.ExitCode, 2) << result.Describe();
        EXPECT_NE(result.Err.find(row.Flag), std::string::npos) << result.Describe();
        EXPECT_FALSE(std::filesystem::exists(DefaultDataDir())) << "a rejected command line must not start the game";
    }
}
