#include "app/FramePresenter.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game.h"
#include "game/hud/LevelUI.h"
#include "game/services/AnalyticsHelper.h"
#include "tests/support/TreePaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <stb/stb_image.h>

namespace
{
    struct Pixel
    {
        int R, G, B;
    };

    Pixel At(const std::vector<uint8_t>& image, int width, int x, int y)
    {
        size_t at = (static_cast<size_t>(y) * width + x) * 4;
        return {image[at], image[at + 1], image[at + 2]};
    }

    // Counts pixels in a window-pixel rectangle that satisfy a test.
    template <class Test>
    int Count(const std::vector<uint8_t>& image, int width, int height, const Engine::Rect& area, Test test)
    {
        int count = 0;
        for (int y = std::max(0, int(area.Min.y)); y < std::min(height, int(area.Max.y)); ++y)
            for (int x = std::max(0, int(area.Min.x)); x < std::min(width, int(area.Max.x)); ++x)
                count += test(At(image, width, x, y)) ? 1 : 0;
        return count;
    }
}

// The first level as a player sees it, drawn offscreen: HUD over the lit level, and the
// out-of-ammunition warning in Chinese once it is raised.
TEST(HudScreenshot, LevelOneShowsJoystickCoinsAndTheWarning)
{
    AnalyticsHelper::ResetForNewRun();
    FramePresenter presenter;
    std::string error;
    if (!presenter.StartOffscreen(&error))
        GTEST_SKIP() << "no offscreen GL here: " << error;

    Engine::RuntimeOptions options;
    options.AssetRoot = BRAINSQUEEZE_ASSET_DIR;
    options.Seed = 3;
    Engine::Runtime runtime(options);
    ASSERT_TRUE(runtime.Start(
        &Game::RegisterComponents, [](Engine::World& w) { Game::InstallServices(w, ""); }, &error))
        << error;
    for (int i = 0; i < 150; ++i)
        runtime.Frame(1.0f / 60.0f);
    LevelUI* hud = LevelUI::Instance();
    ASSERT_NE(hud, nullptr) << "the level's HUD did not load";
    hud->ShowWarningText("弹药用完了！");
    for (int i = 0; i < 30; ++i)
        runtime.Frame(1.0f / 60.0f);

    const int width = runtime.GetInput().ScreenWidth();
    const int height = runtime.GetInput().ScreenHeight();
    presenter.Draw(runtime.GetWorld(), width, height);
    EXPECT_EQ(presenter.TakeErrors(), "");
    std::filesystem::path shot = std::filesystem::temp_directory_path() / ("hud-shot-" + std::to_string(::getpid()) + ".png");
    if (const char* keep = std::getenv("HUD_SCREENSHOT"))
        shot = keep;
    ASSERT_TRUE(presenter.SaveScreenshot(shot.string(), &error)) << error;
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(shot.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(data, nullptr);
    std::vector<uint8_t> image(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    if (std::getenv("HUD_SCREENSHOT") == nullptr)
        std::filesystem::remove(shot);

    // The joystick's handle: a near-white disc.
    Engine::Rect stick = hud->MainJoystick()->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    Pixel centre = At(image, w, int(stick.Center().x), int(stick.Center().y));
    EXPECT_GT(centre.R + centre.G + centre.B, 3 * 200) << "no joystick handle at the stick's centre";

    // The warning: red glyphs inside its label.
    Engine::Rect warning = hud->AlarmText()->GetGameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    int red = Count(image, w, h, warning, [](Pixel p) { return p.R > 180 && p.G < 120 && p.B < 120; });
    EXPECT_GT(red, 200) << "the warning text is not drawn";

    // The coin counter: the gold coin icon beside the amount.
    Engine::GameObject* counter = runtime.GetWorld().Find("CoinCounter");
    ASSERT_NE(counter, nullptr);
    Engine::Rect coins = counter->GetComponent<Engine::RectTransform>()->ScreenRect();
    int gold = Count(image, w, h, coins, [](Pixel p) { return p.R > 200 && p.G > 150 && p.B < 100; });
    EXPECT_GT(gold, 30) << "no coin icon in the counter";
    presenter.Stop();
}
