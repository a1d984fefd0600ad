/*
 * Checks how a level's look and a quality profile reach the light, fog, scenery and camera, plus
 * the sum behind the camera framing. LookTest starts a project with three looks, which the tests
 * apply through a level load or by calling the changer directly. QualityTest starts one with a low
 * and a high profile and picks between them by frame rate, either handed in or measured after a
 * level load. StartLooks() or StartQuality() has to come first in a test, since the fixtures'
 * pointers are null before it.
 */
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "game/core/flow/GameC.h"
#include "game/visuals/CameraConstantWidth.h"
#include "game/visuals/PerfomanceOptimizator.h"
#include "game/visuals/VisualSettingChanger.h"
#include "tests/core/ProjectFixture.h"

namespace
{
    class LookTest : public ProjectFixture
    {
    protected:
        void StartLooks(bool withMaterial)
        {
            // This look is given inline while the other two come from files, so both ways of
            // listing one are covered.
            nlohmann::json third = {{"lightIntensity", 0.3}, {"enableFog", false}};
            if (withMaterial)
                third["objectsMaterial"] = {{"kind", "lit"}, {"color", "#FF0000"}};
            // The second argument supplies the contents of the two files named in
            // levelsVisualSettings.
            StartProject(
                {{"objects",
                  {{{"name", "Game"}, {"components", {{{"type", "GameC"}}}}},
                   {{"name", "Sun"}, {"id", "sun"}, {"components", {{{"type", "Light"}}}}},
                   {{"name", "Rock"},
                    {"components", {{{"type", "MeshRenderer"}, {"mesh", "sphere"}}, {{"type", "RecieveMaterialFromVisualSettings"}}}}},
                   {{"name", "Looks"},
                    {"components",
                     {{{"type", "VisualSettingChanger"},
                       {"directionalLight", {{"ref", "sun"}}},
                       {"levelsVisualSettings", {"data/A.json", "data/B.json", third}}}}}}}}},
                {{"data/A.json", {{"lightIntensity", 0.9}, {"enableFog", true}, {"fogColor", "#112233"}, {"fogStartDistance", 5}}},
                 {"data/B.json", {{"lightIntensity", 0.6}, {"enableFog", true}, {"fogColor", "#445566"}}}});
            Frame();
            changer = VisualSettingChanger::Instance();
            sun = Object("Sun")->GetComponent<Engine::Light>();
        }
        VisualSettingChanger* changer = nullptr;
        Engine::Light* sun = nullptr;
    };
}

TEST_F(LookTest, LevelScenesCycleThroughTheLooks)
{
    StartLooks(false);
    struct Case
    {
        int Scene;
        float Intensity;
    };
    // Scenes count from 1 and wrap after three looks, so scene 4 gives (4 - 1) % 3 = 0, the first
    // look again.
    for (const Case& c : {Case{1, 0.9f}, Case{2, 0.6f}, Case{3, 0.3f}, Case{4, 0.9f}})
    {
        GameC::Instance()->InvokeOnLevelLoaded(c.Scene);
        EXPECT_FLOAT_EQ(sun->Intensity, c.Intensity) << "scene " << c.Scene;
    }
}

TEST_F(LookTest, FogOffKeepsTheOldColourAndMaterialsStayWithoutOne)
{
    StartLooks(false);
    auto* rock = Object("Rock")->GetComponent<Engine::MeshRenderer>();
    auto before = rock->SharedMaterial();
    // The number counts from 1, so 2 means data/B.json, whose fog is on.
    changer->SetVisualSettings(2);
    Engine::RenderSettings& render = Engine::RenderSettings::Of(World());
    EXPECT_EQ(render.Fog, Engine::FogMode::Linear);
    // This is a copy, while render refers to the live settings, so the comparison further down
    // would notice a change.
    Engine::Color fog = render.FogColor;
    changer->SetVisualSettings(3);  // fog off, no objects material
    EXPECT_EQ(render.Fog, Engine::FogMode::Off);
    EXPECT_EQ(render.FogColor, fog);
    EXPECT_EQ(rock->SharedMaterial(), before);
}

TEST_F(LookTest, SceneryTakesTheLooksMaterial)
{
    StartLooks(true);
    auto* rock = Object("Rock")->GetComponent<Engine::MeshRenderer>();
    changer->SetVisualSettings(3);
    // Without this check two null materials would compare equal below.
    ASSERT_NE(rock->SharedMaterial(), nullptr);
    MaterialData red{Engine::MaterialKind::Lit, Engine::Color(1, 0, 0, 1)};
    // The pointers are compared, so this also relies on Shared() handing out the same material for
    // equal data.
    EXPECT_EQ(rock->SharedMaterial(), red.Shared());
}

// The vertical angle is 2 * atan(tan(horizontal / 2) / aspect): for 90 degrees and an aspect of 2
// that is 2 * atan(0.5) = 53.13.
TEST(CameraFraming, VerticalAndHorizontalFieldsOfView)
{
    // A 90 degree view across a square is 90 degrees the other way too.
    EXPECT_NEAR(CameraConstantWidth::CalcVerticalFov(90.0f, 1.0f), 90.0f, 1e-3f);
    // Twice as wide as high: the vertical view is narrower.
    EXPECT_NEAR(CameraConstantWidth::CalcVerticalFov(90.0f, 2.0f), 53.130f, 1e-2f);
}

class QualityTest : public ProjectFixture
{
protected:
    void StartQuality()
    {
        // The high profile has no lowMeshDetail key, which lets a test check the default. Both
        // references of the optimizer point to the one camera.
        StartProject({{"objects",
                       {{{"name", "Game"}, {"components", {{{"type", "GameC"}}}}},
                        {{"name", "Main Camera"}, {"tag", "MainCamera"}, {"id", "cam"}, {"components", {{{"type", "Camera"}}}}},
                        {{"name", "Optimizer"},
                         {"components",
                          {{{"type", "PerfomanceOptimizator"},
                            {"renderPipelineAsset", {{"ref", "cam"}}},
                            {"postProcessingVolume", {{"ref", "cam"}}},
                            {"requiredFPSHighQuality", 50},
                            {"lowQualitySettings",
                             {{"renderScale", 0.5}, {"showShadows", false}, {"enablePostProcessing", false}, {"lowMeshDetail", true}}},
                            {"highQualitySettings", {{"renderScale", 1.0}, {"showShadows", true}, {"enablePostProcessing", true}}}}}}}}}});
        Frame();
        optimizer = Object("Optimizer")->GetComponent<PerfomanceOptimizator>();
        camera = Object("Main Camera")->GetComponent<Engine::Camera>();
    }
    PerfomanceOptimizator* optimizer = nullptr;
    Engine::Camera* camera = nullptr;
};

TEST_F(QualityTest, ThresholdPicksTheProfile)
{
    StartQuality();
    // Reaching the required rate is not enough: 50 gives the low profile, while 50.01 further down
    // gives the high one.
    optimizer->SetQuality(50.0f);
    // The settings are due within 1.2 seconds of the call; the test does not ask for them at once.
    Run(1.2f);
    EXPECT_FLOAT_EQ(camera->RenderScale, 0.5f);
    EXPECT_FALSE(Engine::RenderSettings::Of(World()).Shadows);
    EXPECT_FALSE(camera->PostProcessing);
    EXPECT_EQ(Engine::RenderSettings::Of(World()).Detail, Engine::MeshDetail::Low);
    // Coming from the low profile, this also shows that the four checked values are all switched
    // back.
    optimizer->SetQuality(50.01f);
    Run(1.2f);
    EXPECT_FLOAT_EQ(camera->RenderScale, 1.0f);
    EXPECT_TRUE(Engine::RenderSettings::Of(World()).Shadows);
    EXPECT_TRUE(camera->PostProcessing);
    EXPECT_EQ(Engine::RenderSettings::Of(World()).Detail, Engine::MeshDetail::Full) << "a profile without the key keeps full detail";
}

TEST_F(QualityTest, OnlyTheFirstLevelLoadIsMeasuredEvenWhilePaused)
{
    StartQuality();
    // Game time stands still from here, so a wait counted in it would not end.
    World().GetTime().SetTimeScale(0.0f);
    // Old entries are dropped because the checks below count messages from zero.
    Engine::Log::ClearEntries();
    GameC::Instance()->InvokeOnLevelLoaded(1);
    Run(1.0f);
    EXPECT_TRUE(optimizer->Checked());  // real-time waits go on while the game is paused
    EXPECT_EQ(Engine::Log::CountContaining("PerfomanceOptimizator - AverageFPS: "), 1);
    // A second load must not measure again, so the message count has to stay at 1.
    GameC::Instance()->InvokeOnLevelLoaded(2);
    Run(1.0f);
    EXPECT_EQ(Engine::Log::CountContaining("PerfomanceOptimizator - AverageFPS: "), 1);
    EXPECT_EQ(Engine::Log::CountContaining("PerfomanceOptimizator - SetHighQuality"), 1);  // 60 fps headless
}
