#include "tests/engine/core/WorldFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Engine;

namespace
{
    void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
        EXPECT_NEAR(actual.z, expected.z, tolerance);
    }

    // q and -q are the same rotation.
    void ExpectSameRotation(const glm::quat& actual, const glm::quat& expected)
    {
        // For unit quaternions the dot product is the cosine of half the angle between them, so
        // this tolerance lets about 1.6 degrees through.
        EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-4f);
    }

    glm::quat Degrees(float angle, glm::vec3 axis) { return glm::angleAxis(glm::radians(angle), glm::normalize(axis)); }

    class TransformTest : public WorldFixture
    {
    protected:
        // Passing false for the world flag keeps the new object's local values, so it starts at
        // its parent's origin and not at the world's.
        Transform& Make(const char* name, Transform* parent = nullptr)
        {
            Transform& transform = world.CreateGameObject(name, scene)->GetTransform();
            if (parent != nullptr)
                transform.SetParent(parent, false);
            return transform;
        }
        // Looks for the object's address in the scene's root list, which must agree with Parent()
        // being null.
        bool IsRoot(const Transform& transform) const
        {
            const auto& roots = scene->RootObjects();
            return std::find(roots.begin(), roots.end(), &transform.GetGameObject()) != roots.end();
        }

        // Member initialisers run after the base class is built, so the world already exists here.
        Scene* scene = world.CreateScene("Test", "", 0);
    };
}

TEST_F(TransformTest, SetParentKeepsWorldOrLocalPlacement)
{
    struct Case
    {
        const char* Name;
        bool KeepWorld;
    };
    const Case cases[] = {{"keep world", true}, {"keep local", false}};
    const glm::vec3 position(1, 2, 3);
    const glm::quat rotation = Degrees(30, {1, 0, 0});
    const glm::vec3 scale(1, 2, 3);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Both cases start from an empty world. The scene pointer has to be replaced too, as Make
        // and IsRoot use it.
        world.DestroyAll();
        scene = world.CreateScene("Test", "", 0);
        Transform& parent = Make("Parent");
        parent.SetLocalPosition({10, 0, 0});
        parent.SetLocalRotation(Degrees(90, {0, 1, 0}));
        // The scale is even on all axes on purpose: an uneven one together with a rotation can
        // shear a child, which no local position, rotation and scale could cancel.
        parent.SetLocalScale(glm::vec3(2.0f));
        Transform& child = Make("Child");
        child.SetLocalPosition(position);
        child.SetLocalRotation(rotation);
        child.SetLocalScale(scale);
        ASSERT_TRUE(IsRoot(child));

        ASSERT_TRUE(child.SetParent(&parent, c.KeepWorld));
        EXPECT_EQ(child.Parent(), &parent);
        EXPECT_EQ(parent.ChildCount(), 1u);
        EXPECT_FALSE(IsRoot(child));
        EXPECT_EQ(child.GetGameObject().GetScene(), scene);
        if (c.KeepWorld)
        {
            ExpectNear(child.Position(), position);
            ExpectSameRotation(child.Rotation(), rotation);
            ExpectNear(child.LossyScale(), scale);
            // The parent doubles everything, so keeping a world scale of (1, 2, 3) needs a local
            // scale of (0.5, 1, 1.5).
            ExpectNear(child.LocalScale(), scale / 2.0f);
        }
        else
        {
            ExpectNear(child.LocalPosition(), position);
            ExpectSameRotation(child.LocalRotation(), rotation);
            ExpectNear(child.LocalScale(), scale);
            // 90 degrees about y takes x to -z: (1,2,3) * 2 -> (6, 4, -2), then moved by (10, 0, 0).
            ExpectNear(child.Position(), {16, 4, -2});
            ExpectNear(child.LossyScale(), scale * 2.0f);
        }

        // Back to a root: the world placement stays where it is now.
        const glm::vec3 worldBefore = child.Position();
        const glm::quat rotationBefore = child.Rotation();
        ASSERT_TRUE(child.SetParent(nullptr, true));
        EXPECT_TRUE(IsRoot(child));
        EXPECT_EQ(parent.ChildCount(), 0u);
        ExpectNear(child.LocalPosition(), worldBefore);
        ExpectSameRotation(child.LocalRotation(), rotationBefore);
    }
}

TEST_F(TransformTest, SetParentRefusesCycles)
{
    Transform& a = Make("A");
    Transform& b = Make("B", &a);
    Transform& c = Make("C", &b);
    // C hangs below B and B below A, so any of these three calls would close a loop. Each must
    // return false and leave parents, child counts and the root list as they were.
    EXPECT_FALSE(a.SetParent(&c));
    EXPECT_FALSE(a.SetParent(&b));
    EXPECT_FALSE(b.SetParent(&b));
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_EQ(b.Parent(), &a);
    EXPECT_EQ(c.Parent(), &b);
    EXPECT_TRUE(IsRoot(a));
    EXPECT_EQ(a.ChildCount(), 1u);
    EXPECT_EQ(b.ChildCount(), 1u);
    // IsChildOf also accepts indirect ancestors: C is a grandchild of A.
    EXPECT_TRUE(c.IsChildOf(&a));
    EXPECT_FALSE(a.IsChildOf(&c));
    EXPECT_EQ(c.Root(), &a);

    // Moving a subtree elsewhere is fine and keeps its children.
    Transform& other = Make("Other");
    EXPECT_TRUE(b.SetParent(&other));
    EXPECT_EQ(a.ChildCount(), 0u);
    EXPECT_EQ(c.Root(), &other);
}

TEST_F(TransformTest, WorldAndLocalRoundTrips)
{
    Transform& top = Make("Top");
    top.SetLocalPosition({3, -1, 2});
    top.SetLocalRotation(Degrees(40, {0, 1, 0}));
    top.SetLocalScale(glm::vec3(1.5f));
    Transform& middle = Make("Middle", &top);
    middle.SetLocalPosition({0, 2, 0});
    middle.SetLocalRotation(Degrees(-25, {1, 0, 1}));
    // The leaf gets no placement of its own, so the round trips run through the combined placement
    // of the two ancestors.
    Transform& leaf = Make("Leaf", &middle);

    const glm::vec3 points[] = {{0, 0, 0}, {1, 2, 3}, {-7, 0.5f, 4}};
    for (const auto& point : points)
    {
        ExpectNear(leaf.TransformPoint(leaf.InverseTransformPoint(point)), point);
        ExpectNear(leaf.InverseTransformPoint(leaf.TransformPoint(point)), point);
        ExpectNear(leaf.InverseTransformDirection(leaf.TransformDirection(point)), point);
    }

    leaf.SetPosition({5, 5, 5});
    ExpectNear(leaf.Position(), {5, 5, 5});
    // The leaf's local position is measured in its parent's space, so sending it through the
    // parent must give the world point again.
    ExpectNear(middle.TransformPoint(leaf.LocalPosition()), {5, 5, 5});
    const glm::quat target = Degrees(70, {0.3f, 1, 0});
    leaf.SetRotation(target);
    ExpectSameRotation(leaf.Rotation(), target);
    // Forward is the local +z axis turned by the world rotation.
    ExpectNear(leaf.Forward(), target * glm::vec3(0, 0, 1));

    leaf.SetPositionAndRotation({-1, 0, 1}, Degrees(10, {0, 0, 1}));
    ExpectNear(leaf.Position(), {-1, 0, 1});
    ExpectSameRotation(leaf.Rotation(), Degrees(10, {0, 0, 1}));
}

// A pad shrunk to nothing while something on it still moves (a bobbing coin): the child keeps a
// finite place and is where it was once the pad grows back.
TEST_F(TransformTest, PlacingAChildUnderAParentScaledToNothingKeepsItsLocalPosition)
{
    Transform& pad = Make("Pad");
    pad.SetLocalPosition({2, 0, 1});
    Transform& coin = Make("Coin", &pad);
    coin.SetLocalPosition({0, 1, 0});
    pad.SetLocalScale(glm::vec3(0.0f));

    coin.SetPosition({2, 1.5f, 1});
    for (int axis = 0; axis < 3; ++axis)
    {
        EXPECT_TRUE(std::isfinite(coin.LocalPosition()[axis]));
        EXPECT_TRUE(std::isfinite(coin.Position()[axis]));
    }
    pad.SetLocalScale(glm::vec3(1.0f));
    ExpectNear(coin.Position(), {2, 1, 1});
}

TEST_F(TransformTest, ChildFollowsItsAncestorsAfterItWasRead)
{
    Transform& top = Make("Top");
    Transform& middle = Make("Middle", &top);
    Transform& leaf = Make("Leaf", &middle);
    leaf.SetLocalPosition({0, 0, 1});
    ExpectNear(leaf.Position(), {0, 0, 1});  // cached now

    top.SetLocalPosition({10, 0, 0});
    ExpectNear(leaf.Position(), {10, 0, 1});
    // Nothing reads the leaf between this change and the next, so both have to show up in a single
    // refresh.
    middle.SetLocalRotation(Degrees(90, {0, 1, 0}));
    top.SetLocalPosition({0, 5, 0});  // the middle one is already stale
    // The quarter turn takes the leaf's offset (0, 0, 1) to (1, 0, 0), and the top's new position
    // adds (0, 5, 0).
    ExpectNear(leaf.Position(), {1, 5, 0});
    top.Translate({1, 0, 0}, Space::World);
    ExpectNear(leaf.Position(), {2, 5, 0});
}

TEST_F(TransformTest, ChangeCountMovesWithEveryChangeSinceThePoseWasRead)
{
    Transform& top = Make("Top");
    Transform& middle = Make("Middle", &top);
    Transform& leaf = Make("Leaf", &middle);
    Transform& other = Make("Other");
    struct Step
    {
        const char* What;
        std::function<void()> Change;
        bool Moves;
    };
    const Step steps[] = {
        {"nothing", [] {}, false},
        {"its own position",
         [&] {
             leaf.SetLocalPosition({0, 0, 1});
         },
         true},
        {"an ancestor",
         [&] {
             top.SetLocalPosition({1, 0, 0});
         },
         true},
        {"two changes up the tree, unread between",
         [&]
         {
             middle.SetLocalRotation(Degrees(90, {0, 1, 0}));
             top.SetLocalScale({2, 2, 2});
         },
         true},
        {"reading alone", [&] { (void)leaf.Rotation(); }, false},
        {"the same pose again",
         [&]
         {
             leaf.SetLocalPosition(leaf.LocalPosition());
             leaf.SetLocalRotation(leaf.LocalRotation());
             top.SetLocalScale(top.LocalScale());
         },
         false},
        {"a new parent", [&] { leaf.SetParent(&other, true); }, true},
        {"the old parent",
         [&] {
             middle.SetLocalPosition({5, 0, 0});
         },
         false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.What);
        (void)leaf.Position();  // as a reader does before it keeps the count
        const uint32_t seen = leaf.ChangeCount();
        step.Change();
        EXPECT_EQ(leaf.ChangeCount() != seen, step.Moves);
    }
}

TEST_F(TransformTest, FindFollowsPaths)
{
    Transform& root = Make("Root");
    Make("Arm", &root);
    Transform& twin = Make("Arm", &root);  // same name: the search goes on to the second
    Transform& hand = Make("Hand", &twin);
    Transform& finger = Make("Finger", &hand);

    struct Case
    {
        const char* Path;
        Transform* Expected;
    };
    // A path starts at the direct children, so "Hand" alone finds nothing although it exists
    // deeper down. An empty path and a trailing slash also give null.
    const Case cases[] = {
        {"Arm/Hand", &hand}, {"Arm/Hand/Finger", &finger}, {"Hand", nullptr}, {"Arm/Leg", nullptr}, {"", nullptr}, {"Arm/Hand/", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(root.Find(c.Path), c.Expected) << "'" << c.Path << "'";
    // With no further part to match, the first of the two twins wins.
    EXPECT_EQ(root.Find("Arm"), root.GetChild(0));
    EXPECT_EQ(twin.SiblingIndex(), 1);
}
