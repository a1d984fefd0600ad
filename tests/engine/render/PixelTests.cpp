// Renders small fixed scenes offscreen and checks pixels, so a broken camera, light, shadow,
// sky or post pass shows up as wrong colours where the scene says they must be.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/OffscreenContext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <glm/gtc/quaternion.hpp>

using namespace Engine;

namespace
{
    // The frame is wider than it is tall, so swapped axes or a wrong row stride show up as wrong
    // pixels. Draw insists that ReadPixels returns exactly this size, because At computes its
    // offsets from these constants.
    constexpr int Width = 200;
    constexpr int Height = 150;
    // The direction the light travels, pointing away from the sun. It must stay normalised because
    // SunNdotUp uses its dot product directly as a cosine; the raw vector is about 1.158 long.
    const glm::vec3 SunTravel = glm::normalize(glm::vec3(0.5f, -1.0f, 0.3f));

    // Channels are fractions from 0 to 1; alpha is dropped on reading.
    struct Pixel
    {
        float r, g, b;
    };

    // The GL context is made once and shared by the whole suite, while the world and renderer are
    // new for each test. A test calls BuildScene, changes what it wants, calls Draw to refill the
    // pixel buffer and then samples it by screen or world position. Samples describe the latest
    // Draw only.
    class PixelTest : public ::testing::Test
    {
    protected:
        // Ownership leaves the smart pointer here, so TearDownTestSuite has to delete the context.
        // On failure the pointer is null and contextError keeps the reason for the skip message.
        static void SetUpTestSuite() { context = OffscreenContext::Create(&contextError).release(); }
        static void TearDownTestSuite()
        {
            delete context;
            context = nullptr;
        }

        void SetUp() override
        {
            // Machines that cannot make a context skip these tests instead of failing them. The
            // skip returns from SetUp before a renderer exists, and resetting the empty pointer in
            // TearDown is then harmless.
            if (context == nullptr)
                GTEST_SKIP() << "no GL context can be created here: " << contextError;
            renderer = std::make_unique<Renderer>();
            std::string error;
            ASSERT_TRUE(renderer->InitializeGraphics(&error)) << error;
            renderer->SetOffscreen(true);
        }
        void TearDown() override { renderer.reset(); }

        // Ground, a red box, a pillar whose shadow falls on known ground, sun and camera.
        void BuildScene()
        {
            RenderSettings& rs = RenderSettings::Of(world);
            // Equal sky and ground ambient make the ambient term the same for every surface
            // direction, so the expected colours can use a flat 0.2.
            rs.AmbientSky = rs.AmbientGround = Color(0.2f, 0.2f, 0.2f);
            // Blue differs from red and green, so a shadow that is merely darkened, without the
            // tint, misses the expected colour.
            rs.ShadowColor = Color(0.5f, 0.5f, 1.0f);
            rs.Fog = FogMode::Off;
            rs.Skybox = SkyboxMode::Gradient;

            auto* ground = world.CreateGameObject("Ground");
            ground->GetTransform().SetLocalScale(glm::vec3(3.0f));
            auto* groundRenderer = ground->AddComponent<MeshRenderer>();
            groundRenderer->SetMesh(Primitives::Get("plane"));
            groundRenderer->SetSharedMaterial(Material::Create(MaterialKind::Lit, Color(0.5f, 0.5f, 0.5f)));
            groundRenderer->CastShadows = false;

            auto* box = world.CreateGameObject("Box");
            box->GetTransform().SetPosition({0, 0.5f, 0});
            auto* boxRenderer = box->AddComponent<MeshRenderer>();
            boxRenderer->SetMesh(Primitives::Get("box"));
            boxRenderer->SetSharedMaterial(Material::Create(MaterialKind::Lit, Color(0.8f, 0.1f, 0.1f)));

            auto* pillar = world.CreateGameObject("Pillar");
            // Scaled to a height of 4 and centred at y = 2, the pillar stands on the ground, and
            // its middle is the point the shadow calculations start from.
            pillar->GetTransform().SetPosition({-3, 2, 0});
            pillar->GetTransform().SetLocalScale({1, 4, 1});
            auto* pillarRenderer = pillar->AddComponent<MeshRenderer>();
            pillarRenderer->SetMesh(Primitives::Get("box"));
            pillarRenderer->SetSharedMaterial(Material::Create(MaterialKind::Lit, Color(0.4f, 0.4f, 0.4f)));

            auto* sun = world.CreateGameObject("Sun");
            // LookAt takes a point, not a direction. Seen from the origin, the point SunTravel
            // lies exactly along the direction of travel.
            sun->GetTransform().LookAt(SunTravel);
            light = sun->AddComponent<Light>();
            light->LightColor = Color(1, 1, 1);
            light->Intensity = 1.0f;

            auto* eye = world.CreateGameObject("Camera");
            eye->GetTransform().SetPosition({0, 4, -12});
            eye->GetTransform().LookAt({0, 0, 0});
            camera = eye->AddComponent<Camera>();
        }

        // Returns void because the ASSERT macros need it. Also checks that the frame left no GL
        // errors, so every test that draws gets that check.
        void Draw()
        {
            ASSERT_TRUE(renderer->Render(world, Width, Height));
            EXPECT_EQ(renderer->TakeGlErrors(), "");
            int w = 0, h = 0;
            ASSERT_TRUE(renderer->ReadPixels(pixels, w, h));
            ASSERT_EQ(w, Width);
            ASSERT_EQ(h, Height);
            // For looking at a failure: RENDER_TEST_PNG=dir writes each frame there.
            if (const char* dir = std::getenv("RENDER_TEST_PNG"))
                renderer->SavePng(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png",
                                  nullptr);
        }

        Pixel At(glm::vec2 screen) const
        {
            // Coordinates are cut to whole pixels and clamped to the frame, so a point just
            // outside reads the nearest edge pixel.
            int x = std::clamp(static_cast<int>(screen.x), 0, Width - 1), y = std::clamp(static_cast<int>(screen.y), 0, Height - 1);
            // Four bytes per pixel, with row 0 at the top. Pixel (100, 75) starts at byte (75 *
            // 200 + 100) * 4 = 60400.
            const uint8_t* p = &pixels[(static_cast<size_t>(y) * Width + static_cast<size_t>(x)) * 4];
            return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
        }
        // Reads whatever was drawn at the point's pixel and makes no occlusion test, so callers
        // must choose points that nothing hides from the camera.
        Pixel AtWorld(const glm::vec3& point) const
        {
            glm::vec3 s = camera->WorldToScreenPoint(point, Width, Height);
            // A point behind the camera can still project to some pixel, so positive depth is
            // required before the sample means anything.
            EXPECT_GT(s.z, 0.0f);
            return At(glm::vec2(s));
        }
        static void ExpectColor(const Pixel& actual, const glm::vec3& expected, float tolerance, const char* what)
        {
            EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
            EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
            EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
        }
        // The cosine for any surface facing straight up, here 1 / 1.158, about 0.864. The ground
        // and the box top share it.
        float SunNdotUp() const { return glm::dot(glm::vec3(0, 1, 0), -SunTravel); }

        static OffscreenContext* context;
        static std::string contextError;
        World world;
        std::unique_ptr<Renderer> renderer;
        // Camera and light are components that belong to the world; these pointers do not own them
        // and are null until BuildScene runs.
        Camera* camera = nullptr;
        Light* light = nullptr;
        std::vector<uint8_t> pixels;
    };

    OffscreenContext* PixelTest::context = nullptr;
    std::string PixelTest::contextError;
}

TEST_F(PixelTest, SkyLitGroundShadowAndObjectLandWhereTheCameraSaysTheyDo)
{
    BuildScene();
    Draw();
    const RenderSettings& rs = RenderSettings::Of(world);

    // Half a pixel is added to hit the centre of the very pixel that At({Width / 2, 0}) reads.
    Ray top = camera->ScreenPointToRay({Width / 2 + 0.5f, 0.5f}, Width, Height);
    ASSERT_GT(top.Direction.y, 0.0f) << "the top row should look above the horizon";
    // The expected sky is computed on the CPU from the same settings and takes the direction
    // towards the sun, hence the minus sign.
    Color sky = rs.SkyColor(top.Direction, -SunTravel);
    ExpectColor(At({Width / 2, 0}), {sky.r, sky.g, sky.b}, 0.03f, "sky at the top");

    // Ambient plus a white sun of intensity 1: 0.2 + 0.864 = 1.064, so the 0.5 grey ground should
    // read about 0.532.
    float lit = 0.2f + SunNdotUp();
    ExpectColor(AtWorld({4, 0, -4}), glm::vec3(0.5f * lit), 0.03f, "lit ground");

    // Straight down the sun's ray from the pillar's middle: in its shadow, tinted by the shadow colour.
    glm::vec3 shadowed = glm::vec3(-3, 2, 0) + SunTravel * (2.0f / -SunTravel.y);
    // In shadow the sun adds nothing and the remaining ambient light is multiplied by the shadow
    // colour: 0.5 * 0.2 = 0.1, giving (0.05, 0.05, 0.1).
    ExpectColor(AtWorld(shadowed), glm::vec3(0.5f * 0.2f) * glm::vec3(0.5f, 0.5f, 1.0f), 0.03f, "shadowed ground");

    ExpectColor(AtWorld({0, 1.0f, 0}), glm::vec3(0.8f, 0.1f, 0.1f) * lit, 0.04f, "top of the red box");
}

TEST_F(PixelTest, ShadowsSwitchOffAndFogTakesOverDistance)
{
    BuildScene();
    RenderSettings& rs = RenderSettings::Of(world);
    rs.Shadows = false;
    Draw();
    // Follows the sun's ray from the pillar's middle down 2 units to y = 0. The step is 2 / 0.864,
    // about 2.315, which lands at (-2, 0, 0.6), clear of the pillar itself.
    glm::vec3 shadowed = glm::vec3(-3, 2, 0) + SunTravel * (2.0f / -SunTravel.y);
    float lit = 0.2f + SunNdotUp();
    ExpectColor(AtWorld(shadowed), glm::vec3(0.5f * lit), 0.03f, "no shadow once switched off");

    rs.Fog = FogMode::Linear;
    rs.FogColor = Color(0.0f, 1.0f, 0.0f);
    rs.FogStart = 5.0f;
    rs.FogEnd = 30.0f;
    Draw();
    glm::vec3 far(4, 0, 10);
    float visibility = rs.FogVisibility(glm::distance(far, camera->GetTransform().Position()));
    // Visibility must be partial. Near 0 or 1 the blend would be almost pure fog or pure ground,
    // and the colour check would say little about the formula.
    ASSERT_GT(visibility, 0.05f);
    ASSERT_LT(visibility, 0.95f);
    // Visibility 1 means bare ground and 0 means pure fog. The point is about 22.7 from the
    // camera, so a linear ramp from 5 to 30 leaves about 0.29, or roughly (0.155, 0.864, 0.155).
    glm::vec3 expected = glm::mix(glm::vec3(0, 1, 0), glm::vec3(0.5f * lit), visibility);
    ExpectColor(AtWorld(far), expected, 0.04f, "ground in linear fog");
}

// Each draw's shader is compiled for what it uses (shadows received, fog formula, texture):
// every combination must still show its feature, and one draw's choice must not leak into another.
TEST_F(PixelTest, TexturesFogFormulasAndShadowOptOutsShowPerDraw)
{
    BuildScene();
    auto* box = world.Find("Box")->GetComponent<MeshRenderer>();
    // White as the base colour lets the texture's own colour come through unchanged.
    box->SetSharedMaterial(Material::Create(MaterialKind::Lit, Color(1, 1, 1)));
    // GetMaterial gives this renderer its own copy, so the texture goes on the box alone. The
    // brightest expected channel is 0.9 * 1.064 = 0.957, still below clipping.
    box->GetMaterial().SetMainTexture(Texture::Solid(Color(0.2f, 0.4f, 0.9f)));
    float lit = 0.2f + SunNdotUp();
    glm::vec3 shadowed = glm::vec3(-3, 2, 0) + SunTravel * (2.0f / -SunTravel.y);
    Draw();
    ExpectColor(AtWorld({0, 1.0f, 0}), glm::vec3(0.2f, 0.4f, 0.9f) * lit, 0.04f, "textured box top");
    ExpectColor(AtWorld({4, 0, -4}), glm::vec3(0.5f * lit), 0.03f, "untextured ground beside it");
    ExpectColor(AtWorld(shadowed), glm::vec3(0.5f * 0.2f) * glm::vec3(0.5f, 0.5f, 1.0f), 0.03f, "shadow on the ground");

    // Shadows stay on for the scene and the pillar still casts; only the receiving side changes,
    // so the same spot must now read as fully lit ground.
    world.Find("Ground")->GetComponent<MeshRenderer>()->ReceiveShadows = false;
    Draw();
    ExpectColor(AtWorld(shadowed), glm::vec3(0.5f * lit), 0.03f, "a ground that opts out of shadows");

    RenderSettings& rs = RenderSettings::Of(world);
    rs.FogColor = Color(0.0f, 1.0f, 0.0f);
    rs.FogDensity = 0.06f;
    // At a distance of 22.7 and density 0.06 the exponent is about 1.36. The usual formulas then
    // leave about 0.26 for the plain form and 0.16 for the squared one, far enough apart to tell a
    // mixed-up mode.
    for (FogMode mode : {FogMode::Exponential, FogMode::ExponentialSquared})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        rs.Fog = mode;
        Draw();
        glm::vec3 far(4, 0, 10);
        float visibility = rs.FogVisibility(glm::distance(far, camera->GetTransform().Position()));
        ASSERT_GT(visibility, 0.05f);
        ASSERT_LT(visibility, 0.95f);
        ExpectColor(AtWorld(far), glm::mix(glm::vec3(0, 1, 0), glm::vec3(0.5f * lit), visibility), 0.04f, "ground in fog");
    }
}

TEST_F(PixelTest, VignetteDarkensCornersAndRenderScaleStillFillsTheFrame)
{
    BuildScene();
    // The scene is rendered at half size, while Draw still demands a full-size image back. The
    // scale stays at 0.5 for both frames, so they differ only in post-processing.
    camera->RenderScale = 0.5f;
    Draw();
    Pixel plainCorner = At({2, Height - 3});
    Pixel plainCentre = At({Width / 2, Height / 2});
    EXPECT_GT(plainCorner.r + plainCorner.g + plainCorner.b, 0.1f) << "the upscaled image should reach the corner";

    camera->PostProcessing = true;
    camera->Post = PostProcessSettings{};
    // Contrast and saturation of 1 are neutral, which keeps them from shifting the corner and
    // centre values compared below.
    camera->Post.Contrast = camera->Post.Saturation = 1.0f;
    camera->Post.VignetteIntensity = 0.8f;
    Draw();
    Pixel corner = At({2, Height - 3});
    Pixel centre = At({Width / 2, Height / 2});
    // A ratio to the plain frame is used, so the check does not depend on which colour the scene
    // puts in the corner.
    EXPECT_LT(corner.r + corner.g + corner.b, 0.6f * (plainCorner.r + plainCorner.g + plainCorner.b));
    EXPECT_NEAR(centre.r, plainCentre.r, 0.02f);
}

TEST_F(PixelTest, CustomShaderReceivesFloatArrayAndCompilesInBothDialects)
{
    // The source has no version line and never declares u_ViewProjection, so the engine has to
    // supply both. The mat4 attribute takes four locations, 4 to 7.
    const char* vertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 4) in mat4 a_Model;
void main() { gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0)); }
)";
    // Reading elements 0, 128 and 255 shows that the whole array arrives, not just its first
    // entry.
    const char* fragment = R"(
uniform float _SightDepthBuffer[256];
uniform float _Boost;
layout(location = 0) out vec4 o_Color;
void main() { o_Color = vec4(_SightDepthBuffer[255], _SightDepthBuffer[0] * _Boost, _SightDepthBuffer[128], 1.0); }
)";
    auto shader = std::make_shared<Shader>("Sight", vertex, fragment);
    // An empty string means that the shader compiled in both dialects; otherwise it holds the
    // error.
    EXPECT_EQ(GlDevice::CheckShaderDialects(*shader), "");
    for (const auto& builtIn : {Shader::Lit(), Shader::Unlit()})
        EXPECT_EQ(GlDevice::CheckShaderDialects(*builtIn), "") << builtIn->Name();

    BuildScene();
    auto material = std::make_shared<Material>(shader, false);
    std::vector<float> depths(256, 0.0f);
    depths[255] = 1.0f;
    depths[0] = 0.25f;
    depths[128] = 0.5f;
    material->SetFloatArray("_SightDepthBuffer", depths);
    material->SetFloat("_Boost", 2.0f);
    world.Find("Box")->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
    Draw();
    // The shader ignores lighting, so its output is known exactly: depths[255] = 1, 0.25 * 2 = 0.5
    // and depths[128] = 0.5.
    ExpectColor(AtWorld({0, 1.0f, 0}), {1.0f, 0.5f, 0.5f}, 0.02f, "custom shader output");
}

TEST_F(PixelTest, BrokenCustomShaderIsReportedAndSkippedWithoutGlErrors)
{
    BuildScene();
    // The vertex stage is valid GLSL, so the failure comes from the fragment stage.
    auto broken = std::make_shared<Shader>("Broken", "void main() { gl_Position = vec4(0.0); }", "this is not glsl");
    EXPECT_NE(GlDevice::CheckShaderDialects(*broken), "");
    world.Find("Box")->GetComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(broken, false));
    // Draw itself requires Render to succeed with no GL errors, which is how skipping the broken
    // box is checked.
    Draw();
    Draw();  // the failure is remembered, not retried each frame
    float lit = 0.2f + SunNdotUp();
    ExpectColor(AtWorld({4, 0, -4}), glm::vec3(0.5f * lit), 0.03f, "the rest of the scene still draws");
}
