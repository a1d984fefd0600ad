#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <span>

using namespace Engine;

namespace
{
    class QueryTest : public PhysicsTest
    {
    protected:
        // Five unit boxes along +X at x = 2, 4, 6, 8, 10, named Box2 .. Box10.
        void Row(int layer = 0)
        {
            // The loop variable serves as both position and name, so a test can find a box by its
            // x. No Rigidbody is added, so the row stays put.
            for (int x = 2; x <= 10; x += 2)
                Make("Box" + std::to_string(x), {static_cast<float>(x), 0, 0}, layer)->AddComponent<BoxCollider>();
        }
    };
}

TEST_F(QueryTest, RaycastReportsTheNearestHit)
{
    GameObject* floor = Floor();
    // Spans x from 2.5 to 3.5, so the ray down x = 0 misses it and meets the floor, while the ray
    // down x = 3 meets the crate first.
    GameObject* crate = DynamicBox("Crate", {3, 0.5f, 0});
    Steps(1);

    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 10, 0}, {0, -2, 0}, hit));  // direction need not be unit length
    EXPECT_EQ(hit.HitCollider, floor->GetComponent<BoxCollider>());
    // The floor has a collider but no Rigidbody, so a hit on it must leave this null.
    EXPECT_EQ(hit.HitRigidbody, nullptr);
    EXPECT_NEAR(hit.Point.y, 0.0f, 1e-4f);
    // Distance is in world units, not in multiples of the direction: with a direction of length 2
    // the answer is still 10, not 5.
    EXPECT_NEAR(hit.Distance, 10.0f, 1e-4f);
    EXPECT_NEAR(hit.Normal.y, 1.0f, 1e-4f);

    ASSERT_TRUE(physics->Raycast({3, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.HitCollider, crate->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.HitRigidbody, crate->GetComponent<Rigidbody>());
    // The crate's top is at 1, so a ray from 10 travels 9. The tolerance is wider than for the
    // floor because a dynamic body may shift a little during the step.
    EXPECT_NEAR(hit.Distance, 9.0f, 0.05f);
}

TEST_F(QueryTest, RaycastMissesWhatTheRayCannotReach)
{
    // On a layer of its own, so that one case can mask it out and the control ray can select
    // nothing else.
    Floor(8);
    struct Case
    {
        const char* Name;
        glm::vec3 Origin;
        glm::vec3 Direction;
        float MaxDistance;
        int32_t Mask;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every row spoils one part of a ray that would otherwise hit. The floor is 10 below the
    // origin, so a reach of 9.9 ends 0.1 short, and x = 15 is beyond the slab's edge at 10.
    const Case cases[] = {
        {"pointing away", {0, 10, 0}, {0, 1, 0}, 100, PhysicsWorld::AllLayers},
        {"too short", {0, 10, 0}, {0, -1, 0}, 9.9f, PhysicsWorld::AllLayers},
        {"layer masked out", {0, 10, 0}, {0, -1, 0}, 100, ~(1 << 8)},
        {"beside the floor", {15, 10, 0}, {0, -1, 0}, 100, PhysicsWorld::AllLayers},
        {"zero direction", {0, 10, 0}, {0, 0, 0}, 100, PhysicsWorld::AllLayers},
        {"nan origin", {nan, 10, 0}, {0, -1, 0}, 100, PhysicsWorld::AllLayers},
        {"negative distance", {0, 10, 0}, {0, -1, 0}, -1, PhysicsWorld::AllLayers},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.Name);
        RaycastHit hit;
        EXPECT_FALSE(physics->Raycast(test.Origin, test.Direction, hit, test.MaxDistance, test.Mask));
    }
    RaycastHit hit;
    // Without this, a scene in which nothing can be hit would pass all the cases above. The reach
    // of 10.1 just covers the distance of 10, and the mask admits layer 8 alone.
    EXPECT_TRUE(physics->Raycast({0, 10, 0}, {0, -1, 0}, hit, 10.1f, 1 << 8)) << "control: the same ray reaches it";
}

TEST_F(QueryTest, DefaultMaskSkipsTheIgnoreRaycastLayer)
{
    Floor();
    // Hangs between the ray's origin and the floor, so which of the two is reported depends on the
    // mask alone.
    Make("Glass", {0, 5, 0}, 2)->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.HitCollider->GetGameObject().Name(), "Floor");
    ASSERT_TRUE(physics->Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, PhysicsWorld::AllLayers));
    EXPECT_EQ(hit.HitCollider->GetGameObject().Name(), "Glass");
}

TEST_F(QueryTest, TriggersAreSkippedUnlessAskedFor)
{
    Floor();
    GameObject* zone = Make("Zone", {0, 5, 0});
    auto* box = zone->AddComponent<BoxCollider>();
    // From here on the box, still the first thing on the ray's path, must be passed over by a
    // query that does not ask for triggers.
    box->SetIsTrigger(true);
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.HitCollider->GetGameObject().Name(), "Floor");
    ASSERT_TRUE(physics->Raycast({0, 10, 0}, {0, -1, 0}, hit, 100, PhysicsWorld::AllLayers, QueryTriggers::Collide));
    EXPECT_EQ(hit.HitCollider, box);

    std::array<Collider*, 4> found{};
    // The sphere sits at the middle of the zone, so a count of 0 comes from the trigger rule and
    // not from a miss.
    EXPECT_EQ(physics->OverlapSphere({0, 5, 0}, 0.2f, found), 0);
    ASSERT_EQ(physics->OverlapSphere({0, 5, 0}, 0.2f, found, PhysicsWorld::AllLayers, QueryTriggers::Collide), 1);
    EXPECT_EQ(found[0], box);
}

TEST_F(QueryTest, RaycastAllSortsByDistanceAndKeepsTheNearestThatFit)
{
    Row();
    std::array<RaycastHit, 8> roomy;
    ASSERT_EQ(physics->RaycastAll({0, 0, 0}, {1, 0, 0}, roomy), 5);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(roomy[static_cast<size_t>(i)].HitCollider->GetGameObject().Name(), "Box" + std::to_string(2 + 2 * i));
        // The ray meets the near face, half a unit before the centre: Box2 at 1.5, Box4 at 3.5, up
        // to Box10 at 9.5.
        EXPECT_NEAR(roomy[static_cast<size_t>(i)].Distance, 1.5f + 2.0f * static_cast<float>(i), 1e-3f);
    }

    std::array<RaycastHit, 2> tight;
    // Five boxes lie on the ray but two fit. The buffer must keep the closest two, not whichever
    // two were found first, which is why the same check is repeated from the other end.
    ASSERT_EQ(physics->RaycastAll({0, 0, 0}, {1, 0, 0}, tight), 2);
    EXPECT_EQ(tight[0].HitCollider->GetGameObject().Name(), "Box2");
    EXPECT_EQ(tight[1].HitCollider->GetGameObject().Name(), "Box4");
    // From the far end the nearest two are the other two.
    ASSERT_EQ(physics->RaycastAll({12, 0, 0}, {-1, 0, 0}, tight), 2);
    EXPECT_EQ(tight[0].HitCollider->GetGameObject().Name(), "Box10");
    EXPECT_EQ(tight[1].HitCollider->GetGameObject().Name(), "Box8");

    // An empty buffer is valid input and gives 0, even though the ray crosses five boxes.
    EXPECT_EQ(physics->RaycastAll({0, 0, 0}, {1, 0, 0}, std::span<RaycastHit>()), 0);
    // Near faces lie at 1.5, 3.5 and 5.5, so a reach of 5 takes in Box2 and Box4 and stops before
    // Box6.
    EXPECT_EQ(physics->RaycastAll({0, 0, 0}, {1, 0, 0}, roomy, 5.0f), 2) << "max distance";
    world.Find("Box6")->SetLayer(5);
    EXPECT_EQ(physics->RaycastAll({0, 0, 0}, {1, 0, 0}, roomy, 100, ~(1 << 5)), 4) << "layer mask";
}

TEST_F(QueryTest, OverlapSphereFillsAtMostTheBuffer)
{
    Row();
    std::array<Collider*, 8> roomy{};
    // The outer boxes' nearest faces, at x = 2.5 and 9.5, are 3.5 from the centre, so 4.6 reaches
    // all five. A radius of 2.6 reaches only Box6 and its neighbours, whose faces are 1.5 away.
    EXPECT_EQ(physics->OverlapSphere({6, 0, 0}, 4.6f, roomy), 5);
    EXPECT_EQ(physics->OverlapSphere({6, 0, 0}, 2.6f, roomy), 3);
    std::array<Collider*, 2> tight{};
    EXPECT_EQ(physics->OverlapSphere({6, 0, 0}, 4.6f, tight), 2);
    // No order is promised for overlaps, so the test asks for two different colliders rather than
    // for particular ones.
    EXPECT_NE(tight[0], tight[1]);
    EXPECT_EQ(physics->OverlapSphere({6, 0, 0}, 4.6f, std::span<Collider*>()), 0);
    EXPECT_EQ(physics->OverlapSphere({6, 0, 0}, -1.0f, roomy), 0);
    // The sphere's lowest point is at y = 2, well above the box tops at 0.5.
    EXPECT_EQ(physics->OverlapSphere({6, 3, 0}, 1.0f, roomy), 0) << "nothing there";
    world.Find("Box4")->SetLayer(5);  // queries see a new layer at once
    EXPECT_EQ(physics->OverlapSphere({6, 0, 0}, 4.6f, roomy, 1 << 5), 1);
}

TEST_F(QueryTest, OverlapSphereNeedsARealOverlapNotJustBounds)
{
    GameObject* diamond = Make("Diamond", {0, 0, 0});
    diamond->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    // Turned by 45 degrees, the box has bounds reaching about 1.41 along X and Z, but its faces
    // stay 1 from the centre. The point (1.1, 1.1) is about 1.56 out along the diagonal, inside
    // the bounds yet 0.56 off the face. The point (0.6, 0.6) is about 0.85 out, inside the box.
    diamond->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    std::array<Collider*, 2> found{};
    EXPECT_EQ(physics->OverlapSphere({1.1f, 0, 1.1f}, 0.1f, found), 0);
    EXPECT_EQ(physics->OverlapSphere({0.6f, 0, 0.6f}, 0.1f, found), 1);
}

TEST_F(QueryTest, RaycastNamesThePartOfACompoundItHit)
{
    GameObject* bell = Make("Bell", {0, 0, 0});
    // One body carries both boxes, so a hit has to be traced back to the part that was struck, not
    // just to the body. The parts span x from -2.5 to -1.5 and from 1.5 to 2.5.
    bell->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* left = bell->AddComponent<BoxCollider>();
    left->SetCenter({-2, 0, 0});
    auto* right = bell->AddComponent<BoxCollider>();
    right->SetCenter({2, 0, 0});
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({2, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.HitCollider, right);
    ASSERT_TRUE(physics->Raycast({-2, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.HitCollider, left);
    EXPECT_FALSE(physics->Raycast({0, 5, 0}, {0, -1, 0}, hit)) << "the gap between the parts";
}

TEST_F(QueryTest, MeshColliderIsHitAndCarriesBodies)
{
    // A 10 x 10 ramp from y = 0 at x = -5 to y = 2 at x = 5, two triangles.
    GameObject* ramp = Make("Ramp", {0, 0, 0});
    auto* mesh = ramp->AddComponent<MeshCollider>();
    // Both triangles are wound so that their normals point up: the edges of the first give (-20,
    // 100, 0), about 0.98 in y once normalised. Swapping two indices of a triangle would turn its
    // normal downwards.
    mesh->SetMesh({{-5, 0, -5}, {5, 2, -5}, {5, 2, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    ASSERT_TRUE(mesh->IsRegistered());
    RaycastHit hit;
    ASSERT_TRUE(physics->Raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.HitCollider, mesh);
    // x = 0 is halfway along the ramp, hence half of its height of 2. The ray also lands exactly
    // on the diagonal shared by the two triangles, so a crack between them would show up here.
    EXPECT_NEAR(hit.Point.y, 1.0f, 1e-3f);
    EXPECT_GT(hit.Normal.y, 0.9f);

    GameObject* crate = DynamicBox("Crate", {0, 3, 0});
    // 1.2 seconds. Under ordinary gravity a free fall would cover about 7 units in that time, so a
    // crate that slipped through the mesh would end far below the limit.
    Steps(60);
    EXPECT_GT(crate->GetTransform().Position().y, 1.0f) << "landed on the ramp, not through it";
}

// A fan of rays tested only against what an overlap around their origin found gives the same
// hits as full raycasts: static boxes, a sphere, a capsule, a body with two parts, and one box on
// a layer the query leaves out.
TEST_F(QueryTest, RaycastAmongTheNearbyCollidersMatchesRaycast)
{
    Make("Near", {2, 0, 0})->AddComponent<BoxCollider>();
    Make("Turned", {-1.5f, 0, 2}, 0)
        ->AddComponent<BoxCollider>()
        ->GetGameObject()
        .GetTransform()
        .SetRotation(glm::angleAxis(0.6f, glm::vec3(0, 1, 0)));
    Make("Ball", {0, 0, -3})->AddComponent<SphereCollider>()->SetRadius(0.7f);
    Make("Pillar", {-3, 0, -1})->AddComponent<CapsuleCollider>();
    GameObject* body = DynamicBox("Body", {2.5f, 0, 2.5f});
    GameObject* arm = Make("Arm", {3.5f, 0, 2.5f});
    arm->GetTransform().SetParent(&body->GetTransform(), true);
    arm->AddComponent<BoxCollider>()->SetSize({1.0f, 0.3f, 0.3f});
    Make("Hidden", {0, 0, 2.5f}, 9)->AddComponent<BoxCollider>();
    Steps(1);

    const int32_t mask = PhysicsWorld::AllLayers & ~(1 << 9);
    const glm::vec3 origin(0, 0, 0);
    const float reach = 5.0f;
    std::array<Collider*, 16> nearby{};
    const int found = physics->OverlapSphere(origin, reach + 1.5f, nearby, mask);
    ASSERT_GT(found, 4);
    ASSERT_LT(found, static_cast<int>(nearby.size()));
    int hits = 0;
    for (int i = 0; i < 128; ++i)
    {
        const float angle = static_cast<float>(i) / 128.0f * 6.2831853f;
        const glm::vec3 direction(std::cos(angle), 0.0f, std::sin(angle));
        RaycastHit full;
        RaycastHit among;
        const bool fullHit = physics->Raycast(origin, direction, full, reach, mask);
        const bool amongHit =
            physics->RaycastAmong(origin, direction, among, reach, std::span<Collider* const>(nearby.data(), static_cast<size_t>(found)));
        ASSERT_EQ(fullHit, amongHit) << "ray " << i;
        if (!fullHit)
            continue;
        ++hits;
        EXPECT_EQ(full.HitCollider, among.HitCollider) << "ray " << i;
        EXPECT_EQ(full.HitRigidbody, among.HitRigidbody) << "ray " << i;
        // Bullet's iterative cast stops a little short, by up to 2 cm near the edge of a thin box.
        EXPECT_NEAR(full.Distance, among.Distance, 0.025f) << "ray " << i;
        EXPECT_LE(full.Distance, among.Distance + 1e-4f) << "ray " << i;
        EXPECT_NE(full.HitCollider->GetGameObject().Name(), "Hidden");
    }
    EXPECT_GT(hits, 20);
    RaycastHit none;
    EXPECT_FALSE(physics->RaycastAmong(origin, {1, 0, 0}, none, reach, {}));
}

TEST_F(QueryTest, RaycastAmongHitsBoxesSpheresAndCapsulesExactly)
{
    // Each ray runs along +x at height y from x = -5; the answer is where it meets the surface.
    struct Case
    {
        const char* Name;
        float Y;
        float Z;
        float Expected;  // distance from the origin of the ray, or < 0 for a miss
    };
    GameObject* box = Make("Box", {0, 0, 0});
    box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    box->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1)));  // a diamond in x-y
    GameObject* ball = Make("Ball", {0, 0, 5});
    ball->AddComponent<SphereCollider>()->SetRadius(1.0f);
    GameObject* pillar = Make("Pillar", {0, 0, 10});
    auto* capsule = pillar->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(3.0f);  // caps centred at y = +-1
    // A body whose only part sits off its centre, turned round: the part ends up at z = 14.
    GameObject* body = Make("Body", {0, 0, 16});
    body->GetTransform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    auto* part = body->AddComponent<SphereCollider>();
    part->SetRadius(0.5f);
    part->SetCenter({0, 0, 2});
    body->AddComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(1);

    const float diagonal = std::sqrt(2.0f);
    const Case cases[] = {
        {"diamond tip", 0.0f, 0.0f, 5.0f - diagonal},   {"diamond face", 0.5f, 0.0f, 5.0f - (diagonal - 0.5f)},
        {"diamond missed", 1.5f, 0.0f, -1.0f},          {"sphere centre", 0.0f, 5.0f, 4.0f},
        {"sphere off centre", 0.6f, 5.0f, 5.0f - 0.8f}, {"capsule side", 0.5f, 10.0f, 4.5f},
        {"capsule cap", 1.3f, 10.0f, 5.0f - 0.4f},      {"capsule above", 1.6f, 10.0f, -1.0f},
        {"offset part", 0.3f, 14.0f, 5.0f - 0.4f},      {"offset part's old place", 0.0f, 18.0f, -1.0f},
    };
    std::array<Collider*, 4> all{box->GetComponent<Collider>(), ball->GetComponent<Collider>(), capsule, part};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        RaycastHit hit;
        const bool struck = physics->RaycastAmong({-5, c.Y, c.Z}, {1, 0, 0}, hit, 10.0f, all);
        ASSERT_EQ(struck, c.Expected >= 0);
        if (struck)
        {
            EXPECT_NEAR(hit.Distance, c.Expected, 1e-4f);
            EXPECT_NEAR(hit.Point.x, -5 + c.Expected, 1e-4f);
            EXPECT_LT(hit.Normal.x, 0.0f) << "faces the ray";
        }
    }
    // From inside a shape the ray does not hit it (as with Raycast).
    RaycastHit inside;
    EXPECT_FALSE(physics->RaycastAmong({0, 0, 5}, {1, 0, 0}, inside, 0.5f, all));
}
