/*
 * Exercises a small jointed figure in both of its modes, and single joints on their own. While the
 * figure is animated its bodies are kinematic and follow the transforms as the root is moved; once
 * physical, the bodies drive the transforms and the joints hold them together. The figure is built
 * before every test of its fixture, standing in the air above a floor. The last two tests use the
 * plain physics fixture to check a joint with no partner and a joint whose partner comes and goes.
 */
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/RagDoll.h"

using namespace Engine;

namespace
{
    // Character > Hips > (Spine, Thigh): a spine on a cone-twist joint, a thigh on a hinge.
    class RagDollTest : public PhysicsTest
    {
    protected:
        // Builds from the root down, since a bone needs its parent and a joint needs the hips'
        // Rigidbody. The RagDoll goes on last, when the three bodies already exist below the
        // character. In world space the hips start at y = 3, the spine at 3.5 and the thigh at
        // 2.5.
        void SetUp() override
        {
            Floor();
            character = Make("Character", {0, 3, 0});
            hips = Bone("Hips", character, {0, 0, 0});
            hips->AddComponent<BoxCollider>()->SetSize({0.4f, 0.3f, 0.3f});
            hips->AddComponent<Rigidbody>()->SetMass(3.0f);

            spine = Bone("Spine", hips, {0, 0.5f, 0});
            spine->AddComponent<BoxCollider>()->SetSize({0.4f, 0.5f, 0.3f});
            spine->AddComponent<Rigidbody>();
            auto* back = spine->AddComponent<CharacterJoint>();
            // The spine's centre is 0.5 above the hips, so this anchor lies 0.25 above the hips'
            // centre. JointGap repeats both points and must change along with it.
            back->SetAnchor({0, -0.25f, 0});
            back->SetConnectedBody(hips->GetComponent<Rigidbody>());

            thigh = Bone("Thigh", hips, {0.15f, -0.5f, 0});
            auto* leg = thigh->AddComponent<CapsuleCollider>();
            leg->SetRadius(0.1f);
            leg->SetHeight(0.6f);
            thigh->AddComponent<Rigidbody>();
            auto* knee = thigh->AddComponent<HingeJoint>();
            // The top of the 0.6 long capsule, which is (0.15, -0.2, 0) as seen from the hips.
            // JointGap relies on these numbers too.
            knee->SetAnchor({0, 0.3f, 0});
            knee->SetLimits(true, -90.0f, 20.0f);
            knee->SetConnectedBody(hips->GetComponent<Rigidbody>());

            ragDoll = character->AddComponent<RagDoll>();
        }

        // The position is set after parenting, so it is read as an offset from the parent.
        GameObject* Bone(const std::string& name, GameObject* parent, glm::vec3 local)
        {
            GameObject* bone = world.CreateGameObject(name);
            bone->GetTransform().SetParent(&parent->GetTransform(), false);
            bone->GetTransform().SetLocalPosition(local);
            return bone;
        }

        // How far apart the two ends of each joint have drifted.
        float JointGap() const
        {
            // Each joint's anchor is taken to world space once through the bone and once through
            // the hips. In the starting pose the two points coincide, so the distance is pure
            // drift, and the larger of the two gaps is returned.
            float back =
                glm::distance(spine->GetTransform().TransformPoint({0, -0.25f, 0}), hips->GetTransform().TransformPoint({0, 0.25f, 0}));
            float knee =
                glm::distance(thigh->GetTransform().TransformPoint({0, 0.3f, 0}), hips->GetTransform().TransformPoint({0.15f, -0.2f, 0}));
            return std::max(back, knee);
        }

        // Moves the root only; the bones come along through the hierarchy. One step follows each
        // move, so the bodies see a steady speed of perStep / 0.02 rather than a single jump.
        void Walk(int steps, float perStep)
        {
            for (int i = 0; i < steps; ++i)
            {
                character->GetTransform().Translate({perStep, 0, 0}, Space::World);
                Steps(1);
            }
        }

        GameObject* character = nullptr;
        GameObject* hips = nullptr;
        GameObject* spine = nullptr;
        GameObject* thigh = nullptr;
        RagDoll* ragDoll = nullptr;
    };
}

TEST_F(RagDollTest, AnimatedBodiesFollowTheBonesAndIgnoreGravity)
{
    // Hips, spine and thigh; the character itself has no body. They must be kinematic without any
    // call to SetPhysical, so animated is the starting mode.
    ASSERT_EQ(ragDoll->Bodies().size(), 3u);
    for (const auto& body : ragDoll->Bodies())
        EXPECT_TRUE(body->IsKinematic());
    Walk(25, 0.04f);
    // The walk lasts half a second, enough for a falling body to drop more than a unit, so an
    // unchanged height shows that gravity is not acting.
    EXPECT_FLOAT_EQ(hips->GetTransform().Position().y, 3.0f);
    // Bullet sees the hips where the animation put them.
    RaycastHit hit;
    // At y = 3 the ray passes between the spine, which starts at 3.25, and the thigh, which ends
    // at 2.8, so it can only meet the hips. After 25 moves of 0.04 they are centred on x = 1, with
    // a half width of 0.2.
    ASSERT_TRUE(physics->Raycast({-10, 3, 0}, {1, 0, 0}, hit));
    EXPECT_EQ(hit.HitRigidbody, hips->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.Point.x, 1.0f - 0.2f, 0.01f);
}

TEST_F(RagDollTest, GoingPhysicalKeepsTheMotionFallsAndHoldsTogether)
{
    Walk(25, 0.04f);  // 2 m/s
    ragDoll->SetPhysical(true);
    for (const auto& body : ragDoll->Bodies())
        EXPECT_FALSE(body->IsKinematic());
    // Read before any further step, so the speed must come from the animated motion: 0.04 per step
    // of 0.02 s is 2.
    EXPECT_NEAR(hips->GetComponent<Rigidbody>()->Velocity().x, 2.0f, 0.05f) << "carries the animation's speed on";
    Steps(1);
    EXPECT_TRUE(spine->GetComponent<CharacterJoint>()->IsConnected());
    EXPECT_TRUE(thigh->GetComponent<HingeJoint>()->IsConnected());
    Steps(150);
    EXPECT_LT(hips->GetTransform().Position().y, 1.0f);
    // The walk ended at x = 1. Getting past 1.5 takes the speed carried over, as a figure that
    // dropped straight down would stay near 1.
    EXPECT_GT(hips->GetTransform().Position().x, 1.5f);
    EXPECT_LT(JointGap(), 0.05f);
}

TEST_F(RagDollTest, BackToAnimatedStopsTheSimulation)
{
    ragDoll->SetPhysical(true);
    Steps(30);
    ragDoll->SetPhysical(false);
    // Taken after the switch back, so the bones are expected to freeze in the pose the fall left
    // them in, not to return to the starting pose.
    const glm::vec3 hipsAt = hips->GetTransform().Position();
    const glm::vec3 spineAt = spine->GetTransform().Position();
    Steps(50);
    // Compared exactly, without a tolerance: nothing may write to the transforms while the figure
    // is animated and its root is at rest.
    EXPECT_EQ(hips->GetTransform().Position(), hipsAt);
    EXPECT_EQ(spine->GetTransform().Position(), spineAt);
    Walk(10, 0.1f);
    // Ten moves of 0.1 on the root must carry the hips by 1 from where they had fallen, so the
    // hierarchy still holds after the physical phase.
    EXPECT_NEAR(hips->GetTransform().Position().x, hipsAt.x + 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, JointWithoutConnectedBodyHangsFromTheWorld)
{
    GameObject* bob = Make("Bob", {0, 5, 0});
    bob->AddComponent<BoxCollider>()->SetSize({0.2f, 2, 0.2f});
    // The sideways push starts the swing; hanging straight below its pivot, the bob would
    // otherwise have no reason to move.
    bob->AddComponent<Rigidbody>()->SetVelocity({3, 0, 0});
    auto* pivot = bob->AddComponent<HingeJoint>();
    pivot->SetAxis({0, 0, 1});
    // The top end of the 2 unit long box, (0, 6, 0) in world space at the start. With no connected
    // body, that point has to stay where it is.
    pivot->SetAnchor({0, 1, 0});
    Steps(40);
    // The absolute value is used because the bob may already be on its way back through the other
    // side.
    EXPECT_GT(std::abs(bob->GetTransform().Position().x), 0.3f) << "swinging";
    EXPECT_LT(glm::distance(bob->GetTransform().TransformPoint({0, 1, 0}), glm::vec3(0, 6, 0)), 0.02f);
    EXPECT_NEAR(bob->GetTransform().Position().z, 0.0f, 1e-3f) << "a hinge about Z keeps it in its plane";
}

TEST_F(PhysicsTest, JointWaitsForItsBodiesAndLetsGoWhenOneLeaves)
{
    GameObject* a = DynamicBox("A", {0, 5, 0});
    GameObject* b = Make("B", {0, 6, 0});
    auto* joint = a->AddComponent<CharacterJoint>();
    joint->SetAnchor({0, 0.5f, 0});
    joint->SetConnectedBody(b->AddComponent<Rigidbody>());
    // The joint already knows its partner, but a disabled body cannot hold anything, so it must
    // stay unconnected instead of failing.
    b->GetComponent<Rigidbody>()->SetEnabled(false);
    Steps(2);
    EXPECT_FALSE(joint->IsConnected());
    b->AddComponent<BoxCollider>();
    b->GetComponent<Rigidbody>()->SetEnabled(true);
    b->GetComponent<Rigidbody>()->SetIsKinematic(true);
    Steps(30);
    EXPECT_TRUE(joint->IsConnected());
    // 30 steps of free fall would take the box down by more than 1.5 units, so staying within 0.05
    // proves that the joint formed and carries the weight.
    EXPECT_NEAR(a->GetTransform().Position().y, 5.0f, 0.05f) << "held up by the kinematic body";
    world.Destroy(b);
    Steps(30);
    // Losing the partner must release the joint without help from the test, after which the box
    // falls from about 5 to below 4.
    EXPECT_FALSE(joint->IsConnected());
    EXPECT_LT(a->GetTransform().Position().y, 4.0f);
}
