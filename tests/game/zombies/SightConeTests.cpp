#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/OffscreenContext.h"
#include "game/zombies/ConeOfSightRaycaster.h"
#include "tests/core/ProjectFixture.h"

#include <memory>

namespace
{
    using nlohmann::json;

    // Eyes at the origin looking along +z (the fan is centred a quarter turn off the object's
    // yaw), a black floor, a camera straight above, and a wall 2 m ahead from x = -1 to x = 4.
    class SightConeTest : public ProjectFixture
    {
    protected:
        static constexpr int Width = 128;
        static constexpr int Height = 128;

        void Start(bool wall)
        {
            json objects = json::array();
            objects.push_back(
                {{"name", "Floor"},
                 {"scale", {20, 1, 20}},
                 {"components", {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"material", "unlit"}, {"color", "#000000"}}}}});
            objects.push_back({{"name", "Eye"},
                               {"position", {0, 10, 0}},
                               {"rotation", {90, 0, 0}},
                               {"components", {{{"type", "Camera"}, {"orthographic", true}, {"orthographicSize", 6}}}}});
            objects.push_back({{"name", "Eyes"},
                               {"position", {0, 0.5, 0}},
                               {"rotation", {0, -90, 0}},
                               {"components",
                                {{{"type", "ConeOfSightRaycaster"},
                                  {"SightAngle", 90},
                                  {"MaxDistance", 5},
                                  {"updatesPerSecond", 5},
                                  {"interactableLayers", {"Obstacle"}},
                                  {"ConeOfSight", {{"ref", "Cone"}}},
                                  {"onlyWhenSeen", false}}}},
                               {"children",
                                {{{"name", "Cone"},
                                  {"position", {0, -0.45, 0}},
                                  {"scale", {1, 1, 1}},
                                  {"components",
                                   {{{"type", "MeshRenderer"},
                                     {"mesh", "plane"},
                                     {"material", "transparent"},
                                     {"color", "#FF0000FF"},
                                     {"castShadows", false}}}}}}}});
            if (wall)
                objects.push_back({{"name", "Wall"},
                                   {"layer", "Obstacle"},
                                   {"position", {1.5, 0.5, 2.5}},
                                   {"scale", {5, 1, 1}},
                                   {"components", {{{"type", "BoxCollider"}}}}});
            StartProject({{"objects", objects}});
            raycaster = Object("Eyes")->GetComponent<ConeOfSightRaycaster>();
            ASSERT_NE(raycaster, nullptr);
        }

        // The first pass starts at a random moment within the first interval.
        void UntilSampled()
        {
            int before = raycaster->SamplingPasses();
            for (int i = 0; i < 60 && raycaster->SamplingPasses() == before; ++i)
                Frame();
            ASSERT_GT(raycaster->SamplingPasses(), before);
        }

        ConeOfSightRaycaster* raycaster = nullptr;
    };
}

TEST(SightCone, ShaderCompilesInBothDialects)
{
    std::string error;
    auto context = Engine::OffscreenContext::Create(&error);
    if (!context)
        GTEST_SKIP() << "no GL context can be created here: " << error;
    EXPECT_EQ(Engine::GlDevice::CheckShaderDialects(*ConeOfSightRaycaster::ConeShader()), "");
}

TEST_F(SightConeTest, OpenGroundGivesNoHitsAndTheBufferRefreshesAtTheRate)
{
    Start(false);
    UntilSampled();
    const auto* buffer = raycaster->ConeMaterial()->GetFloatArray("_SightDepthBuffer");
    ASSERT_NE(buffer, nullptr);
    ASSERT_EQ(buffer->size(), 256u);
    for (float sample : *buffer)
        ASSERT_EQ(sample, -1.0f);
    int passes = raycaster->SamplingPasses();
    Run(1.0f);
    EXPECT_NEAR(raycaster->SamplingPasses() - passes, 5, 1) << "five passes a second";
}

TEST_F(SightConeTest, RaysThatMeetAWallReportTheirDistanceAndTheConeStopsThere)
{
    Start(true);
    UntilSampled();
    const auto& samples = raycaster->Samples();
    // Ray 0 is the left edge of the fan (toward -x), which passes the wall's end; the last ray,
    // 45 degrees right, meets the wall's near face 2 m ahead.
    EXPECT_EQ(samples[0], -1.0f);
    EXPECT_NEAR(samples[128], 2.0f / 5.0f, 0.02f) << "straight ahead";
    EXPECT_NEAR(samples[255], 2.0f / (5.0f * std::cos(glm::radians(44.65f))), 0.02f);

    std::string error;
    auto context = Engine::OffscreenContext::Create(&error);
    if (!context)
        GTEST_SKIP() << "no GL context: " << error;
    Engine::Renderer renderer;
    ASSERT_TRUE(renderer.InitializeGraphics(&error)) << error;
    renderer.SetOffscreen(true);
    ASSERT_TRUE(renderer.Render(World(), Width, Height));
    EXPECT_EQ(renderer.TakeGlErrors(), "");
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer.ReadPixels(pixels, w, h));
    auto* camera = Object("Eye")->GetComponent<Engine::Camera>();
    auto red = [&](glm::vec3 point)
    {
        glm::vec3 s = camera->WorldToScreenPoint(point, Width, Height);
        const uint8_t* p = &pixels[(static_cast<size_t>(s.y) * Width + static_cast<size_t>(s.x)) * 4];
        return p[0] > 60 && p[1] < 30;  // the cone fades with distance
    };
    EXPECT_TRUE(red({0.2f, 0, 1.5f})) << "inside the cone, short of the wall";
    EXPECT_FALSE(red({0.5f, 0, 3.5f})) << "behind the wall";
    EXPECT_TRUE(red({-2.5f, 0, 3.5f})) << "past the wall's end the cone runs on";
    EXPECT_FALSE(red({0, 0, -1.5f})) << "behind the eyes";
    EXPECT_FALSE(red({-3.0f, 0, 0.5f})) << "outside the fan";
}
