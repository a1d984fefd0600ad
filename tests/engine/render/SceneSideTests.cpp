// Camera math, culling, batching and the render components, all without a GL context.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterKit.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace Engine;

namespace
{
    // Places the camera before turning it, since LookAt works from the current position. The world
    // owns the object, and the returned pointer is just a view of its component.
    Camera* MakeCamera(World& world, const glm::vec3& position, const glm::vec3& target)
    {
        auto* object = world.CreateGameObject("Camera");
        object->GetTransform().SetPosition(position);
        object->GetTransform().LookAt(target);
        return object->AddComponent<Camera>();
    }

    // A sun shining down slightly askew, so shadows fall to one side.
    Light* MakeSun(World& world)
    {
        auto* sun = world.CreateGameObject("Sun");
        // The sun is left at the origin, so this point doubles as the direction of light: for each
        // unit of height a shadow moves 0.3 along X and 0.2 along Z.
        sun->GetTransform().LookAt(glm::vec3(0.3f, -1, 0.2f));
        return sun->AddComponent<Light>();
    }

    // Callers that want boxes to batch must pass the same material pointer, not an equal copy. The
    // renderer is returned so that a test can swap its mesh or change its flags afterwards.
    MeshRenderer* MakeBox(World& world, const glm::vec3& position, std::shared_ptr<Material> material)
    {
        auto* object = world.CreateGameObject("Box");
        object->GetTransform().SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->SetMesh(Primitives::Get("box"));
        renderer->SetSharedMaterial(std::move(material));
        return renderer;
    }
}

TEST(CameraMath, ScreenPointsAndRaysRoundTrip)
{
    World world;
    Camera* camera = MakeCamera(world, {2, 3, -8}, {0, 1, 0});
    // Both projections run through the same checks, because in orthographic mode rays differ by
    // origin and in perspective mode by direction.
    for (bool orthographic : {false, true})
    {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        camera->Orthographic = orthographic;
        for (const glm::vec3& point : {glm::vec3(0, 1, 0), glm::vec3(-1.5f, 0, 2), glm::vec3(3, 2.5f, -1)})
        {
            // The portrait size has an aspect of 0.5625, so an inverted aspect or swapped axes
            // would break the round trip.
            glm::vec3 screen = camera->WorldToScreenPoint(point, 540, 960);
            // Screen z is depth along the camera's forward axis, not straight-line distance to the
            // point. ScreenToWorldPoint needs that same depth to undo the projection.
            EXPECT_NEAR(screen.z, glm::dot(point - camera->GetTransform().Position(), camera->GetTransform().Forward()), 1e-3f);
            glm::vec3 back = camera->ScreenToWorldPoint(screen, 540, 960);
            EXPECT_NEAR(glm::distance(back, point), 0.0f, 2e-3f);
            Ray ray = camera->ScreenPointToRay(glm::vec2(screen), 540, 960);
            // The next step relies on a unit direction: only then is the dot product a distance
            // along the ray.
            EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-4f);
            // Finds the spot on the ray nearest to the point by projecting the point onto it, so
            // the remaining distance is how far the ray misses.
            glm::vec3 closest = ray.GetPoint(glm::dot(point - ray.Origin, ray.Direction));
            EXPECT_NEAR(glm::distance(closest, point), 0.0f, 2e-3f) << "the ray through a point's pixel passes through the point";
        }
    }
}

TEST(CameraMath, ScreenAxesMatchTheTransform)
{
    World world;
    Camera* camera = MakeCamera(world, {0, 0, 0}, {0, 0, 1});  // looking along +Z, up +Y
    glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 5}, 100, 100);
    EXPECT_NEAR(centre.x, 50.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 50.0f, 1e-3f);
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 5}, 100, 100).x, 50.0f) << "+X is on the right";
    EXPECT_LT(camera->WorldToScreenPoint({0, 1, 5}, 100, 100).y, 50.0f) << "+Y is up: smaller y from the top";
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}, 100, 100).z, 0.0f) << "behind the camera";
    // Half the vertical field of view to the top edge.
    camera->FieldOfView = 90.0f;
    // Half of 90 degrees is 45, whose tangent is 1. At depth 5 the view therefore reaches 5 units
    // up, and a point at height 5 lands on row 0.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 5, 5}, 100, 100).y, 0.0f, 1e-3f);
    camera->Orthographic = true;
    camera->OrthographicSize = 2.0f;
    // OrthographicSize is half the view height, so height 2 is the top edge. The depth of 50 shows
    // that distance has no effect here.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 2, 50}, 100, 100).y, 0.0f, 1e-3f);
}

TEST(Culling, FrustumKeepsWhatIsInViewOnly)
{
    World world;
    Camera* camera = MakeCamera(world, {0, 0, 0}, {0, 0, 1});
    // Set explicitly because the "past far" case depends on it: that box starts at z = 119.5.
    camera->FarClip = 100.0f;
    Frustum frustum = camera->GetFrustum(1.0f);
    struct Case
    {
        const char* What;
        glm::vec3 Center;
        bool Visible;
    };
    // Each case is a unit box around its centre. "Before near" spans z from -0.7 to 0.3: its
    // centre is behind the camera, but its front part reaches into view, so a test on centres
    // alone would drop it wrongly.
    const Case cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind", {0, 0, -10}, false},
        {"far left", {-30, 0, 10}, false},
        {"past far", {0, 0, 120}, false},
        {"straddling the edge", {6.0f, 0, 10}, true},
        {"before near", {0, 0, -0.2f}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(frustum.Intersects(Bounds(c.Center - glm::vec3(0.5f), c.Center + glm::vec3(0.5f))), c.Visible) << c.What;
    EXPECT_FALSE(frustum.Intersects(Bounds())) << "an empty box is never visible";
}

TEST(Renderer, HeadlessPrepareCullsAndBatchesCopiesIntoOneCall)
{
    World world;
    MakeCamera(world, {0, 5, -10}, {0, 0, 0});
    auto shared = Material::Create(MaterialKind::Lit, Color(1, 0, 0));
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 50; ++i)
        boxes.push_back(MakeBox(world, {(static_cast<float>(i % 10) - 5.0f) * 0.4f, 0, static_cast<float>(i / 10) * 0.5f}, shared));
    MeshRenderer* hidden = MakeBox(world, {0, 0, -50}, shared);
    boxes[3]->Tint = Color(0, 1, 0);  // a tint rides along in the instance data

    Renderer renderer;
    EXPECT_FALSE(renderer.Render(world, 540, 960)) << "nothing is drawn without graphics";
    const RenderFrame& frame = renderer.LastFrame();
    ASSERT_EQ(frame.Views.size(), 1u);
    EXPECT_EQ(frame.Views[0].Opaque.Count, 1u);
    EXPECT_EQ(frame.Batches[frame.Views[0].Opaque.First].InstanceCount, 50u);
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_TRUE(boxes[0]->IsVisible());
    EXPECT_EQ(renderer.Stats().CulledRenderers, 1);
    EXPECT_FALSE(Camera::VisibleToAnyCamera(world, *hidden, 540.0f / 960.0f));
    // Turned round, the same camera sees it: the view is not kept past a move.
    Camera* camera = Camera::Main(world);
    ASSERT_NE(camera, nullptr);
    camera->GetTransform().LookAt({0, 0, -50});
    EXPECT_TRUE(Camera::VisibleToAnyCamera(world, *hidden, 540.0f / 960.0f));
    camera->GetTransform().LookAt({0, 0, 0});

    // Its own material copy takes one renderer out of the shared batch; the shared one is untouched.
    boxes[7]->GetMaterial().SetColor(Color(0, 0, 1));
    EXPECT_EQ(shared->GetColor(), Color(1, 0, 0));
    renderer.Prepare(world, 540, 960);
    EXPECT_EQ(renderer.LastFrame().Views[0].Opaque.Count, 2u);
    // Swapping the shared material at run time moves it back.
    boxes[7]->SetSharedMaterial(shared);
    renderer.Prepare(world, 540, 960);
    EXPECT_EQ(renderer.LastFrame().Views[0].Opaque.Count, 1u);

    // Inactive objects and disabled renderers are not drawn.
    boxes[0]->GetGameObject().SetActive(false);
    boxes[1]->SetEnabled(false);
    renderer.Prepare(world, 540, 960);
    EXPECT_EQ(renderer.LastFrame().Batches[renderer.LastFrame().Views[0].Opaque.First].InstanceCount, 48u);
}

TEST(Renderer, OpaqueBatchesGoNearToFarSoTheGroundIsDrawnLast)
{
    World world;
    MakeCamera(world, {0, 5, -10}, {0, 0, 0});
    auto* ground = world.CreateGameObject("Ground");
    auto* groundRenderer = ground->AddComponent<MeshRenderer>();
    groundRenderer->SetMesh(Primitives::Get("plane"));
    groundRenderer->SetSharedMaterial(Material::Create(MaterialKind::Lit));
    auto material = Material::Create(MaterialKind::Lit);
    // The depths are deliberately out of order, so creation order cannot pass for sorting.
    for (float z : {4.0f, -2.0f, 1.0f})
        MakeBox(world, {0, 0.5f, z}, material);
    // It uses the boxes' material, but a different mesh still needs a batch of its own. That makes
    // three batches: boxes, sphere and plane.
    auto* far = MakeBox(world, {3, 0.5f, 6}, material);
    far->SetMesh(Primitives::Get("sphere"));
    Renderer renderer;
    renderer.Prepare(world, 100, 100);
    const RenderFrame& frame = renderer.LastFrame();
    const auto& range = frame.Views[0].Opaque;
    ASSERT_EQ(range.Count, 3u);
    const DrawBatch& boxes = frame.Batches[range.First];
    EXPECT_EQ(boxes.MeshData, Primitives::Get("box").get()) << "the nearest copies first";
    EXPECT_EQ(frame.Batches[range.First + 1].MeshData, Primitives::Get("sphere").get());
    EXPECT_EQ(frame.Batches[range.First + 2].MeshData, Primitives::Get("plane").get()) << "big and reaching far: last";
    ASSERT_EQ(boxes.InstanceCount, 3u);
    // Model[3] is the matrix's translation column, so its z is the box's position. From a camera
    // at z = -10, near to far means -2, 1, 4.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(frame.Instances[boxes.FirstInstance + i].Model[3].z, (std::array<float, 3>{-2.0f, 1.0f, 4.0f}[i]))
            << "near copies first in a batch";
}

TEST(Renderer, LowMeshDetailDrawsTheCoarseStandInsAndCastsWithThem)
{
    World world;
    MakeCamera(world, {0, 5, -10}, {0, 0, 0});
    MakeSun(world);
    auto material = Material::Create(MaterialKind::Lit);
    // MakeBox serves as a general helper here: the mesh is replaced straight after the object is
    // built.
    MakeBox(world, {-1, 0, 0}, material)->SetMesh(Primitives::Get("sphere"));
    MakeBox(world, {1, 0, 0}, material);  // a box has nothing coarser
    Renderer renderer;
    // Reads the last frame at the time of the call, so it works after each Prepare. The pointers
    // are sorted because this test cares which meshes are drawn, not in which order.
    auto meshesOf = [&](const Range<DrawBatch>& range)
    {
        std::vector<const Mesh*> meshes;
        for (uint32_t i = 0; i < range.Count; ++i)
            meshes.push_back(renderer.LastFrame().Batches[range.First + i].MeshData);
        std::sort(meshes.begin(), meshes.end());
        return meshes;
    };
    renderer.Prepare(world, 100, 100);
    int fullTriangles = renderer.Stats().Triangles;
    const Mesh* sphere = Primitives::Get("sphere").get();
    const Mesh* box = Primitives::Get("box").get();
    // The coarse version hangs off the full mesh and must exist, or the triangle comparison below
    // would dereference null.
    const Mesh* coarse = sphere->LowDetail.get();
    ASSERT_NE(coarse, nullptr);
    // The box appears in both lists because it keeps its mesh at low detail.
    std::vector<const Mesh*> full{sphere, box}, low{coarse, box};
    std::sort(full.begin(), full.end());
    std::sort(low.begin(), low.end());
    EXPECT_EQ(meshesOf(renderer.LastFrame().Views[0].Opaque), full);

    RenderSettings::Of(world).Detail = MeshDetail::Low;
    renderer.Prepare(world, 100, 100);
    EXPECT_EQ(meshesOf(renderer.LastFrame().Views[0].Opaque), low);
    // Shadow casters must switch as well, so that an object's shadow comes from the same shape as
    // the object.
    EXPECT_EQ(meshesOf(renderer.LastFrame().Views[0].ShadowCasters), low);
    // The drop equals the difference for a single sphere, although the sphere is both drawn and
    // cast: its shadow pass does not add to this count.
    EXPECT_EQ(renderer.Stats().Triangles, fullTriangles - static_cast<int>(sphere->TriangleCount() - coarse->TriangleCount()));
}

TEST(Renderer, TransparentThingsDrawFarToNearAfterOpaqueOnes)
{
    World world;
    MakeCamera(world, {0, 0, -10}, {0, 0, 0});
    // Two materials, interleaved in depth, so sorting cannot fold them into fewer batches.
    auto glass = Material::Create(MaterialKind::Transparent, Color(1, 1, 1, 0.5f));
    auto tinted = Material::Create(MaterialKind::Transparent, Color(0, 1, 1, 0.5f));
    // From the camera at z = -10 the distances are 10, 15 and 5, so the correct order is glass,
    // tinted, glass. Joining the two glass boxes would draw one of them on the wrong side of the
    // tinted box.
    MakeBox(world, {0, 0, 0}, tinted);
    MakeBox(world, {0, 0, 5}, glass);
    MakeBox(world, {0, 0, -5}, glass);
    Renderer renderer;
    renderer.Prepare(world, 100, 100);
    const auto& frame = renderer.LastFrame();
    const auto& range = frame.Views[0].Transparent;
    ASSERT_EQ(range.Count, 3u);
    // Each batch must be strictly farther away than the one after it, since blending needs the
    // things behind to be drawn first.
    for (uint32_t i = 1; i < range.Count; ++i)
        EXPECT_GT(frame.Batches[range.First + i - 1].Distance, frame.Batches[range.First + i].Distance);
}

TEST(Renderer, ShadowCastersAreThoseWhoseShadowCanReachTheView)
{
    World world;
    MakeCamera(world, {0, 5, -10}, {0, 0, 0});
    Light* sunLight = MakeSun(world);
    auto material = Material::Create(MaterialKind::Lit);
    MakeBox(world, {0, 0, 0}, material);
    // Out of view to the left, but tall: the sun throws its shadow across the view.
    MakeBox(world, {-8, 10, 0}, material)->GetTransform().SetLocalScale({1, 20, 1});
    // Behind and below the camera: its shadow falls where the camera cannot see, so it is left out.
    MakeBox(world, {0, 0, -11}, material);
    // This box is in view, so it counts as drawn, yet it must not appear among the casters.
    MakeBox(world, {2, 0, 0}, material)->CastShadows = false;
    Renderer renderer;
    renderer.Prepare(world, 100, 100);
    const auto& view = renderer.LastFrame().Views[0];
    ASSERT_TRUE(view.HasShadows);
    EXPECT_EQ(renderer.Stats().CulledRenderers, 2) << "the pillar and the box behind are out of view";
    // View culling and caster selection are separate decisions. The pillar is culled from the view
    // yet still casts: its top at y = 20 throws a shadow 6 along X and 4 along Z, reaching about
    // (-2, 0, 4).
    ASSERT_EQ(view.ShadowCasters.Count, 1u);
    const DrawBatch& casters = renderer.LastFrame().Batches[view.ShadowCasters.First];
    ASSERT_EQ(casters.InstanceCount, 2u);
    std::vector<float> casterX;
    // The order of instances does not matter here, so the X positions are collected and sorted
    // before comparing.
    for (uint32_t i = 0; i < casters.InstanceCount; ++i)
        casterX.push_back(renderer.LastFrame().Instances[casters.FirstInstance + i].Model[3].x);
    std::sort(casterX.begin(), casterX.end());
    EXPECT_EQ(casterX, (std::vector<float>{-8.0f, 0.0f})) << "the box in view and the pillar";

    sunLight->Shadows = false;
    renderer.Prepare(world, 100, 100);
    // With the only light's shadows off, the next Prepare must drop the whole shadow pass for the
    // view.
    EXPECT_FALSE(renderer.LastFrame().Views[0].HasShadows);
}

TEST(SceneFiles, RenderComponentsAndFieldsLoadAndBadValuesAreNamed)
{
    World world;
    ComponentRegistry registry;
    // Component types have to be registered before the loader meets their names in a scene.
    RenderModule::Register(registry);
    ProjectSettings project;
    SceneLoader loader(world, registry, project);
    // The two crates list their fields in a different order and differ in mesh and castShadows,
    // while colour and material kind agree. That sets up the shared material check below.
    const auto document = nlohmann::json::parse(R"({"objects": [
        {"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "rounded_box", "material": "unlit",
                                          "color": [0.2, 0.4, 0.6, 1], "castShadows": false}]},
        {"name": "Crate2", "components": [{"type": "MeshRenderer", "mesh": "Cube", "color": [0.2, 0.4, 0.6, 1], "material": "unlit"}]},
        {"name": "Eye", "components": [{"type": "Camera", "fieldOfView": 40, "renderScale": 0.75, "postProcessing": true,
                                        "post": {"vignette": 0.5, "saturation": 1.2}}]},
        {"name": "Sun", "components": [{"type": "Light", "intensity": 1.3}]},
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "rate": 0, "bursts": [{"time": 0, "count": 12}]}]},
        {"name": "Path", "components": [{"type": "LineRenderer", "points": [[0,0,0],[1,0,0]], "width": 0.3}]}
    ]})");
    Scene* scene = world.CreateScene("Test", "test.scene.json", 0);
    std::vector<GameObject*> roots;
    std::string error;
    // Instantiating only builds the objects and collects the roots; waking them is a separate step
    // that the caller has to take.
    ASSERT_TRUE(loader.InstantiateScene(document, "test.scene.json", scene, roots, error)) << error;
    for (GameObject* root : roots)
        world.Awaken(*root);
    auto* crate = world.Find("Crate")->GetComponent<MeshRenderer>();
    // Compares pointers, so a named mesh must resolve to the one shared instance, as batching
    // requires.
    EXPECT_EQ(crate->GetMesh(), Primitives::Get("rounded_box"));
    EXPECT_EQ(crate->SharedMaterial()->Kind(), MaterialKind::Unlit);
    EXPECT_FALSE(crate->CastShadows);
    EXPECT_EQ(crate->SharedMaterial(), world.Find("Crate2")->GetComponent<MeshRenderer>()->SharedMaterial())
        << "same fields, same shared material: they batch";
    auto* eye = world.Find("Eye")->GetComponent<Camera>();
    EXPECT_EQ(eye->FieldOfView, 40.0f);
    EXPECT_EQ(eye->Post.VignetteIntensity, 0.5f);
    // The rate is 0, so all twelve particles come from the burst at time 0.
    EXPECT_EQ(world.Find("Sparks")->GetComponent<ParticleSystem>()->ParticleCount(), 12u);
    EXPECT_EQ(world.Find("Path")->GetComponent<LineRenderer>()->Points.size(), 2u);

    // One faulty component and a piece of text that its error message must contain.
    struct Bad
    {
        const char* Component;
        const char* Expect;
    };
    // The failures cover an unknown mesh, an unknown material, an unknown nested field and a value
    // out of range. For the material, the message has to mention "lit", a name that would have
    // been accepted.
    const Bad bad[] = {
        {R"({"type": "MeshRenderer", "mesh": "teapot"})", "unknown mesh 'teapot'"},
        {R"({"type": "MeshRenderer", "mesh": "box", "material": "shiny"})", "\"lit\""},
        {R"({"type": "Camera", "post": {"bloom": 1}})", "bloom"},
        {R"({"type": "ParticleSystem", "bursts": [{"count": -3}]})", "negative"},
    };
    for (const auto& b : bad)
    {
        // Wraps the component in a scene with one object called Thing, so that the error can be
        // checked for the object's name too.
        auto doc = nlohmann::json::parse(std::string(R"({"objects": [{"name": "Thing", "components": [)") + b.Component + "]}]}");
        // Cleared for each case, or a message left from the previous one could satisfy the checks.
        roots.clear();
        error.clear();
        EXPECT_FALSE(loader.InstantiateScene(doc, "bad.scene.json", scene, roots, error)) << b.Component;
        EXPECT_NE(error.find(b.Expect), std::string::npos) << error;
        EXPECT_NE(error.find("Thing"), std::string::npos) << "names the object: " << error;
    }
}

TEST(Particles, BurstsRateLifetimeGravityAndStop)
{
    World world;
    auto* object = world.CreateGameObject("Fx");
    auto* fx = object->AddComponent<ParticleSystem>();
    // Stops and empties the system before setting it up, so that the counts below come only from
    // these settings.
    fx->Stop();
    fx->Clear();
    // Eight per second gives exactly one particle per step of 0.125 s, which keeps the counts
    // below free of rounding.
    fx->Rate = 8.0f;
    fx->Bursts = {{0.0f, 5}, {0.5f, 3}};
    fx->Lifetime = 0.8f;
    fx->Duration = 1.0f;
    fx->Looping = false;
    fx->Spread = 0.0f;
    fx->Speed = 0.0f;
    fx->Gravity = 1.0f;
    fx->Play();
    EXPECT_EQ(fx->ParticleCount(), 5u) << "a burst at time 0 fires on Play";
    for (int i = 0; i < 6; ++i)
        fx->Simulate(0.125f);  // 0.75 s: 6 from the rate, 3 from the burst at 0.5 s
    EXPECT_EQ(fx->ParticleCount(), 5u + 6u + 3u);
    // Gravity scales the normal pull: after 0.75 s at about 9.8 the speed is near 7.4. Were it a
    // plain acceleration of 1, the velocity would only be -0.75.
    EXPECT_LT(fx->Particles()[0].Velocity.y, -5.0f) << "gravity pulls them down";
    fx->Simulate(0.125f);  // the first five pass their 0.8 s
    // At 0.875 s the rate has given seven and the second burst three, while the first five are
    // gone. The oldest particle from the rate is only about 0.75 s old, so ten remain.
    EXPECT_EQ(fx->ParticleCount(), 5u + 7u + 3u - 5u);
    // Another 2.5 s takes the clock well past the 1 s duration and the 0.8 s that the last
    // particle lives.
    for (int i = 0; i < 20; ++i)
        fx->Simulate(0.125f);
    EXPECT_FALSE(fx->IsPlaying()) << "a one-shot ends after its duration";
    EXPECT_EQ(fx->ParticleCount(), 0u);

    fx->MaxParticles = 4;
    fx->Looping = true;
    // Playing again restarts the clock, so the burst of five at time 0 fires once more and is cut
    // to four.
    fx->Play();
    EXPECT_EQ(fx->ParticleCount(), 4u) << "capped at MaxParticles";
    fx->Stop();
    // One second outlasts the 0.8 s lifetime. Looping is on and the rate is still 8, so only Stop
    // can keep new particles from appearing.
    for (int i = 0; i < 10; ++i)
        fx->Simulate(0.1f);
    EXPECT_EQ(fx->ParticleCount(), 0u) << "stopped systems play out and emit nothing new";
}

TEST(Particles, SizeAndColourBlendOverLifeInTheQuads)
{
    World world;
    auto* fx = world.CreateGameObject("Fx")->AddComponent<ParticleSystem>();
    fx->Stop();
    fx->Clear();
    fx->Speed = 0.0f;
    fx->Gravity = 0.0f;
    fx->Lifetime = 1.0f;
    fx->StartSize = 1.0f;
    fx->EndSize = 0.0f;
    fx->StartColor = Color(1, 0, 0, 1);
    fx->EndColor = Color(0, 0, 1, 0);
    // Emits directly while the system is stopped, so neither rate nor bursts add to the single
    // particle.
    fx->Emit(1);
    // Half of the 1 s lifetime, so every blended value should be midway: size 1 to 0 gives 0.5, as
    // do red 1 to 0 and alpha 1 to 0.
    fx->Simulate(0.5f);
    std::vector<DynamicVertex> vertices;
    // The two vectors are the right and up axes the quad is built on. Two triangles make six
    // vertices, and the first two differ along the right axis by the particle's size.
    fx->AppendVertices(vertices, {1, 0, 0}, {0, 1, 0});
    ASSERT_EQ(vertices.size(), 6u);
    EXPECT_NEAR(vertices[1].Position.x - vertices[0].Position.x, 0.5f, 1e-4f);
    EXPECT_NEAR(vertices[0].Color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(vertices[0].Color.a, 0.5f, 1e-4f);
}

TEST(Lines, OneQuadPerSegmentFacingTheEye)
{
    World world;
    auto* line = world.CreateGameObject("Line")->AddComponent<LineRenderer>();
    // Three points make two segments, and at six vertices each that is 12.
    line->Points = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}};
    line->Width = 0.2f;
    std::vector<DynamicVertex> vertices;
    // The second argument is the eye position, straight above the line, which turns the ribbon to
    // lie flat.
    line->AppendVertices(vertices, {0, 10, 0});
    ASSERT_EQ(vertices.size(), 12u);
    // Seen from above, the first segment's ribbon spreads along Z with the given width.
    EXPECT_NEAR(glm::distance(vertices[0].Position, vertices[1].Position), 0.2f, 1e-4f);
    EXPECT_NEAR(vertices[0].Position.y, 0.0f, 1e-4f);
    line->Loop = true;
    // Vertices are appended, not replaced, so the buffer must be emptied before counting again.
    vertices.clear();
    line->AppendVertices(vertices, {0, 10, 0});
    // Looping adds a segment from the last point back to the first: 3 * 6 = 18.
    EXPECT_EQ(vertices.size(), 18u);
    // A single point has no segment to draw, and Loop, still on here, must not invent one from the
    // point to itself.
    line->Points.resize(1);
    vertices.clear();
    line->AppendVertices(vertices, {0, 10, 0});
    EXPECT_TRUE(vertices.empty());
}

TEST(CharacterKit, BonesAreNamedJointsAndACrowdBatchesByPartShape)
{
    World world;
    GameObject* human = CharacterKit::BuildHumanoid(world, "Hero");
    GameObject* zombie = CharacterKit::BuildZombie(world, "Z");
    for (GameObject* body : {human, zombie})
        for (const auto& bone : CharacterKit::BoneNames())
            EXPECT_NE(CharacterKit::FindBone(*body, bone), nullptr) << body->Name() << " lacks " << bone;
    Transform* head = CharacterKit::FindBone(*human, "Head");
    // The head has to hang from the spine, so that turning the spine carries it along.
    EXPECT_EQ(head->Parent(), CharacterKit::FindBone(*human, "Spine"));
    EXPECT_NEAR(head->Position().y, 1.67f, 0.05f);
    EXPECT_NEAR(CharacterKit::FindBone(*human, "LeftFoot")->Position().y, 0.05f, 0.05f);
    EXPECT_LT(CharacterKit::FindBone(*human, "LeftArm")->Position().x, 0.0f);

    // Rotating a bone moves what hangs from it, and nothing else.
    Transform* leftArm = CharacterKit::FindBone(*human, "LeftArm");
    // World positions are taken before the rotation, so the comparison shows what the change
    // carried with it.
    glm::vec3 handBefore = CharacterKit::FindBone(*human, "LeftHand")->Position();
    glm::vec3 otherHand = CharacterKit::FindBone(*human, "RightHand")->Position();
    leftArm->SetLocalEulerAngles({-90, 0, 0});
    EXPECT_GT(glm::distance(CharacterKit::FindBone(*human, "LeftHand")->Position(), handBefore), 0.3f);
    // Exact equality is intended: the right hand does not hang from the left arm, so its position
    // must not change at all.
    EXPECT_EQ(CharacterKit::FindBone(*human, "RightHand")->Position(), otherHand);

    CharacterStyle tall = CharacterKit::HumanoidStyle();
    // Twice the default height should scale the whole skeleton, putting the head at 2 * 1.67 =
    // 3.34.
    tall.Height = 3.6f;
    EXPECT_NEAR(CharacterKit::FindBone(*CharacterKit::Build(world, tall, "Giant"), "Head")->Position().y, 2.0f * 1.67f, 0.1f);

    MakeCamera(world, {0, 2, -6}, {0, 1, 0});
    Renderer renderer;
    renderer.Prepare(world, 540, 960);
    // Counts the parts of one body only. Three bodies must need fewer batches than even one of
    // them has parts, which works only if limbs of the same shape share a batch within and across
    // bodies.
    size_t parts = human->GetComponentsInChildren<MeshRenderer>().size();
    EXPECT_LT(renderer.LastFrame().Views[0].Opaque.Count, parts) << "three bodies share batches";
    EXPECT_LE(renderer.LastFrame().Views[0].Opaque.Count, 3u);
}
