// A real window (needs an X display, e.g. Xvfb): after a resize or a trip to fullscreen and
// back, the next frame must fill the new drawable — sky at the top, ground at the bottom, in
// every corner — and the UI canvas must span it too.
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiOverlay.h"
#include "engine/render/gl/OffscreenContext.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

using namespace Engine;

namespace
{
    struct Rgb
    {
        float r, g, b;
    };

    class WindowTest : public ::testing::Test
    {
    protected:
        // An EGL display, once initialised, keeps Mesa's driver loaded for the whole run. Without
        // one, SDL_Quit unloads it with the window, and LeakSanitizer then finds the driver's
        // lifetime allocations from a module it can no longer name (so no suppression matches).
        static void SetUpTestSuite() { OffscreenContext::Create(nullptr).reset(); }

        void SetUp() override
        {
            std::string error;
            window = std::make_unique<Window>();
            if (!window->Open("WindowTest", 540, 960, &error))
            {
                window.reset();
                GTEST_SKIP() << "no window here: " << error;
            }
            renderer = std::make_unique<Renderer>();
            ASSERT_TRUE(renderer->InitializeGraphics(&error)) << error;

            RenderSettings& rs = RenderSettings::Of(world);
            rs.Shadows = false;
            rs.Fog = FogMode::Off;
            auto* ground = world.CreateGameObject("Ground");
            ground->GetTransform().SetLocalScale(glm::vec3(100.0f));
            auto* groundRenderer = ground->AddComponent<MeshRenderer>();
            groundRenderer->SetMesh(Primitives::Get("plane"));
            groundRenderer->SetSharedMaterial(Material::Create(MaterialKind::Lit, Color(0.2f, 0.8f, 0.2f)));
            auto* sun = world.CreateGameObject("Sun");
            sun->GetTransform().LookAt(glm::vec3(0.3f, -1.0f, 0.4f));
            sun->AddComponent<Light>();
            auto* eye = world.CreateGameObject("Camera");
            eye->GetTransform().SetPosition({0, 3, 0});
            eye->GetTransform().LookAt({0, 2, 10});  // the horizon a little above the middle
            camera = eye->AddComponent<Camera>();
        }

        void TearDown() override
        {
            renderer.reset();  // GL objects go while the window's context lives
            window.reset();
        }

        // The window system resizes asynchronously: pump until the drawable is as wanted.
        bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(5))
        {
            auto deadline = std::chrono::steady_clock::now() + patience;
            while (std::chrono::steady_clock::now() < deadline)
            {
                window->PumpEvents(input);
                if (done())
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return false;
        }

        // One game frame at the window's size: the world, then a red UI panel over the canvas's right half.
        void DrawFrame()
        {
            width = window->Width();
            height = window->Height();
            ASSERT_TRUE(renderer->Render(world, width, height));
            float left = static_cast<float>(input.ScreenWidth()) * 0.5f, right = static_cast<float>(input.ScreenWidth());
            float bottom = static_cast<float>(input.ScreenHeight());
            const float vertices[] = {left,  0,      0, 0, 1, 0, 0, 1, 1, right, 0,      0, 0, 1, 0, 0, 1, 1,
                                      right, bottom, 0, 0, 1, 0, 0, 1, 1, left,  bottom, 0, 0, 1, 0, 0, 1, 1};
            const uint32_t indices[] = {0, 1, 2, 0, 2, 3};
            const uint8_t opaque = 255;
            UiOverlay overlay;
            overlay.Vertices = vertices;
            overlay.VertexCount = 4;
            overlay.Indices = indices;
            overlay.IndexCount = 6;
            overlay.Glyphs = &opaque;
            overlay.GlyphsSize = 1;
            overlay.GlyphsVersion = 1;
            renderer->DrawOverlay(overlay, width, height);
            int readWidth = 0, readHeight = 0;
            ASSERT_TRUE(renderer->ReadPixels(pixels, readWidth, readHeight));
            ASSERT_EQ(readWidth, width);
            ASSERT_EQ(readHeight, height);
            EXPECT_EQ(renderer->TakeGlErrors(), "");
            if (const char* dir = std::getenv("RENDER_TEST_PNG"))
                renderer->SavePng(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                                      std::to_string(width) + "x" + std::to_string(height) + ".png",
                                  nullptr);
            window->Present();
        }

        Rgb At(int x, int y) const
        {
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
        }

        // Left half: sky along the top edge (as the sky shader colours that ray), green ground
        // along the bottom. Right half: the UI panel. Checked at the corners and edges, where a
        // stale viewport or canvas would show.
        void ExpectPictureFillsTheFrame(const char* when)
        {
            SCOPED_TRACE(when);
            EXPECT_EQ(input.ScreenWidth(), width) << "the UI canvas follows the drawable";
            EXPECT_EQ(input.ScreenHeight(), height);
            const RenderSettings& rs = RenderSettings::Of(world);
            glm::vec3 towardsSun = -glm::normalize(glm::vec3(0.3f, -1.0f, 0.4f));
            for (int x : {0, width / 4, width / 2 - 2})
            {
                Ray up = camera->ScreenPointToRay({x + 0.5f, 0.5f}, width, height);
                ASSERT_GT(up.Direction.y, 0.0f);
                Color sky = rs.SkyColor(up.Direction, towardsSun);
                Rgb top = At(x, 0);
                EXPECT_NEAR(top.r, sky.r, 0.03f) << "sky at x " << x;
                EXPECT_NEAR(top.g, sky.g, 0.03f) << "sky at x " << x;
                EXPECT_NEAR(top.b, sky.b, 0.03f) << "sky at x " << x;
                Rgb ground = At(x, height - 1);
                EXPECT_GT(ground.g, ground.r + 0.2f) << "ground at x " << x;
                EXPECT_GT(ground.g, ground.b + 0.2f) << "ground at x " << x;
            }
            for (int y : {0, height / 2, height - 1})
                for (int x : {width / 2 + 2, width - 1})
                {
                    Rgb panel = At(x, y);
                    EXPECT_GT(panel.r, 0.95f) << "UI panel at " << x << "," << y;
                    EXPECT_LT(panel.g + panel.b, 0.05f) << "UI panel at " << x << "," << y;
                }
        }

        std::unique_ptr<Window> window;
        std::unique_ptr<Renderer> renderer;
        World world;
        Input input;
        Camera* camera = nullptr;
        std::vector<uint8_t> pixels;
        int width = 0;
        int height = 0;
    };
}

TEST_F(WindowTest, ResizedWindowIsFilledByTheNextFrame)
{
    camera->RenderScale = 0.5f;  // through the scaled scene target, which must follow the size too
    ASSERT_TRUE(WaitFor([&] { return window->Width() > 0; }));
    DrawFrame();
    ExpectPictureFillsTheFrame("at the start");

    // Landscape and larger, then smaller than the start, so both growing and shrinking show.
    for (auto [w, h] : {std::pair{800, 450}, std::pair{300, 500}})
    {
        window->Resize(w, h);
        ASSERT_TRUE(WaitFor([&] { return input.ScreenWidth() == w && input.ScreenHeight() == h; }))
            << "the window stayed " << window->Width() << "x" << window->Height();
        DrawFrame();
        ExpectPictureFillsTheFrame(w > h ? "landscape" : "small portrait");
    }
}

TEST_F(WindowTest, FullscreenAndBackKeepThePictureWhole)
{
    ASSERT_TRUE(WaitFor([&] { return window->Width() > 0; }));
    DrawFrame();
    int startWidth = width, startHeight = height;

    // With a window manager the drawable grows to the screen; without one (a bare Xvfb) SDL
    // centres the unchanged window on a black cover. Either way the frame must fill the drawable.
    window->ToggleFullscreen();
    ASSERT_TRUE(window->Fullscreen());
    WaitFor([&] { return input.ScreenWidth() != startWidth || input.ScreenHeight() != startHeight; }, std::chrono::seconds(1));
    DrawFrame();
    EXPECT_GE(width * height, startWidth * startHeight);
    ExpectPictureFillsTheFrame("fullscreen");

    window->ToggleFullscreen();
    ASSERT_FALSE(window->Fullscreen());
    ASSERT_TRUE(WaitFor([&] { return input.ScreenWidth() == startWidth && input.ScreenHeight() == startHeight; }))
        << "back from fullscreen at " << window->Width() << "x" << window->Height();
    DrawFrame();
    ExpectPictureFillsTheFrame("back from fullscreen");

    // The window still resizes normally afterwards.
    window->Resize(400, 600);
    ASSERT_TRUE(WaitFor([&] { return input.ScreenWidth() == 400 && input.ScreenHeight() == 600; }))
        << "after fullscreen the window stayed " << window->Width() << "x" << window->Height();
    DrawFrame();
    ExpectPictureFillsTheFrame("resized after fullscreen");
}
