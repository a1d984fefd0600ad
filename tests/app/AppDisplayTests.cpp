/*
 * Starts the game without asking for headless mode and with no display to open, and checks that it
 * reports this and still runs its frames.
 */
#include "tests/app/AppTest.h"

namespace
{
    class AppDisplayTest : public AppTest
    {
    };
}

TEST_F(AppDisplayTest, WithoutADisplayTheGameSaysSoAndRunsHeadless)
{
    AppProcess::Environment environment = Environment();
    // Appended to what Environment() already unsets, not assigned, so those entries keep their
    // effect.
    environment.Unset.insert(environment.Unset.end(), {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    AppResult result = Run({"--frames", "30", "--data-dir", DataDir().string()}, environment);
    ASSERT_EQ(result.ExitCode, 0) << result.Describe();
    EXPECT_NE(result.Out.find("No display"), std::string::npos) << result.Describe();
    EXPECT_NE(result.Out.find("headless"), std::string::npos) << result.Describe();
    EXPECT_NE(result.Out.find("Ran 30 frames"), std::string::npos) << result.Describe();
}
