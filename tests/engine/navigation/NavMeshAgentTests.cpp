#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "tests/engine/navigation/NavTestLevel.h"

#include <DetourCrowd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Engine;

namespace
{
    constexpr float Frame = 1.0f / 30.0f;

    class NavMeshAgentTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Log::SetEcho(false);
            // The log is shared by the whole process, so old entries would spoil the exact message
            // counts checked below.
            Log::ClearEntries();
            world.AddService(navigation);
            // The mesh is in place before any agent is spawned, so agents can join the crowd as
            // soon as they are added.
            ASSERT_TRUE(navigation->SetNavMesh(BuildOrFail(FloorWithBlock())));
        }

        NavMeshAgent* Spawn(const std::string& name, const glm::vec3& at)
        {
            GameObject* object = world.CreateGameObject(name);
            // The position must be set before the component is added, because the agent looks for
            // the mesh around its object at that moment.
            object->GetTransform().SetPosition(at);
            return object->AddComponent<NavMeshAgent>();
        }

        // Steps until the agent has arrived (no path left to walk) or the time runs out.
        void WalkUntilArrived(NavMeshAgent& agent, float seconds, const std::function<void()>& eachFrame = {})
        {
            // Running out of time is not a failure here, so callers have to check where the agent
            // ended up.
            for (float t = 0.0f; t < seconds; t += Frame)
            {
                world.Step(Frame);
                if (eachFrame)
                    eachFrame();
                // The remaining distance means nothing while a path is pending. The speed check
                // keeps an agent that is close but still braking from counting as arrived.
                if (!agent.PathPending() && agent.RemainingDistance() <= agent.StoppingDistance() + 0.05f &&
                    glm::length(agent.Velocity()) < 0.01f)
                    return;
            }
        }

        int ActiveCrowdAgents() const
        {
            int count = 0;
            // Detour's agent count is the size of its pool, free slots included, so only the
            // active flag tells which ones are in use.
            for (int i = 0; i < navigation->DetourCrowd()->getAgentCount(); ++i)
                count += navigation->DetourCrowd()->getAgent(i)->active ? 1 : 0;
            return count;
        }

        const dtCrowdAgent* DetourAgentOf(const NavMeshAgent& agent) const
        {
            for (int i = 0; i < navigation->DetourCrowd()->getAgentCount(); ++i)
            {
                const dtCrowdAgent* detour = navigation->DetourCrowd()->getAgent(i);
                if (detour->active && detour->params.userData == &agent)
                    return detour;
            }
            ADD_FAILURE() << agent.GetGameObject().Name() << " is not in the crowd";
            return navigation->DetourCrowd()->getAgent(0);
        }

        std::shared_ptr<NavigationWorld> navigation = std::make_shared<NavigationWorld>();
        World world{1};
    };
}

TEST_F(NavMeshAgentTest, WalksAroundTheBlockAndStopsWithinStoppingDistance)
{
    for (float stopping : {0.0f, 1.5f})
    {
        SCOPED_TRACE("stopping distance " + std::to_string(stopping));
        // The straight line from z = 0.2 to z = -0.2 passes through the block around the origin,
        // so the agent cannot reach the goal without a detour.
        NavMeshAgent* agent = Spawn("Walker", glm::vec3(-9.0f, 0.0f, 0.2f));
        agent->SetStoppingDistance(stopping);
        const glm::vec3 goal(9.0f, 0.0f, -0.2f);
        ASSERT_TRUE(agent->SetDestination(goal));
        float widest = 0.0f;
        bool entered = false;
        WalkUntilArrived(*agent, 15.0f,
                         [&]
                         {
                             const glm::vec3 p = agent->GetTransform().Position();
                             widest = std::max(widest, std::abs(p.z));
                             // Sampled every frame, since the end position alone would not show a
                             // walk through the block.
                             entered |= std::abs(p.x) < 2.0f && std::abs(p.z) < 2.0f;
                         });
        const glm::vec3 end = agent->GetTransform().Position();
        EXPECT_FALSE(entered);
        EXPECT_GT(widest, 2.0f);
        // With a stopping distance of 1.5 the agent must end between 0.3 and 1.6 from the goal;
        // with 0 it must be within 0.1.
        EXPECT_LE(glm::distance(end, goal), stopping + 0.1f);
        if (stopping > 0.0f)
        {
            EXPECT_GT(glm::distance(end, goal), 0.3f) << "stopped at the goal, not short of it";
        }
        EXPECT_TRUE(agent->HasPath());
        EXPECT_FALSE(agent->PathPending());
        world.Destroy(&agent->GetGameObject());
        // Destruction is completed by a step, so the next round starts without the old walker in
        // its way.
        world.Step(Frame);
    }
}

TEST_F(NavMeshAgentTest, PathStateAndRemainingDistance)
{
    NavMeshAgent* agent = Spawn("Walker", glm::vec3(-9.0f, 0.0f, 8.0f));
    // Without a path the distance is 0 and not infinite, so this value alone does not mean that
    // the agent has arrived.
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
    EXPECT_FALSE(agent->HasPath());
    ASSERT_TRUE(agent->SetDestination(glm::vec3(9.0f, 0.0f, 8.0f)));
    EXPECT_TRUE(agent->PathPending());
    // Until a step has worked out the path its length is unknown, which is reported as infinity.
    EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
    world.Step(Frame);
    EXPECT_FALSE(agent->PathPending());
    EXPECT_TRUE(agent->HasPath());
    // The way along z = 8 is clear of the block, so the path is the straight 18 from x = -9 to x =
    // 9.
    EXPECT_NEAR(agent->RemainingDistance(), 18.0f, 0.3f);
    EXPECT_FALSE(agent->SetDestination(glm::vec3(0.0f, 40.0f, 0.0f))) << "nowhere near the mesh";
    // A refused destination also drops the path that was there before.
    EXPECT_FALSE(agent->HasPath());
    agent->SetDestination(glm::vec3(9.0f, 0.0f, 8.0f));
    world.Step(Frame);
    agent->ResetPath();
    EXPECT_FALSE(agent->HasPath());
    EXPECT_EQ(agent->RemainingDistance(), 0.0f);
}

TEST_F(NavMeshAgentTest, LessImportantAgentGivesWay)
{
    // Head-on along z = 8; returns each agent's widest sidestep.
    auto sidesteps = [&](int priorityA, int priorityB)
    {
        NavMeshAgent* a = Spawn("A", glm::vec3(-8.0f, 0.0f, 8.0f));
        NavMeshAgent* b = Spawn("B", glm::vec3(8.0f, 0.0f, 8.0f));
        a->SetAvoidancePriority(priorityA);
        b->SetAvoidancePriority(priorityB);
        a->SetDestination(glm::vec3(8.0f, 0.0f, 8.0f));
        b->SetDestination(glm::vec3(-8.0f, 0.0f, 8.0f));
        glm::vec2 widest(0.0f);
        float closest = 100.0f;
        for (int frame = 0; frame < 200; ++frame)
        {
            world.Step(Frame);
            const glm::vec3 pa = a->GetTransform().Position(), pb = b->GetTransform().Position();
            // The x part of the result belongs to A and the y part to B, each measured as distance
            // from the line z = 8.
            widest = glm::max(widest, glm::vec2(std::abs(pa.z - 8.0f), std::abs(pb.z - 8.0f)));
            closest = std::min(closest, glm::distance(pa, pb));
        }
        EXPECT_GT(closest, 0.6f) << "they walked through each other";
        world.Destroy(&a->GetGameObject());
        world.Destroy(&b->GetGameObject());
        // Both agents must be gone before the next pairing starts from the same two places.
        world.Step(Frame);
        return widest;
    };
    // A lower number means a more important agent, so A with 10 should move less than half as far
    // aside as B with 90.
    const glm::vec2 ranked = sidesteps(10, 90);
    EXPECT_LT(ranked.x, 0.5f * ranked.y) << "important agent moved " << ranked.x << ", the other " << ranked.y;
    // Swapping the numbers shows that the priority decides, not the side an agent starts on or the
    // order of spawning.
    const glm::vec2 reversed = sidesteps(90, 10);
    EXPECT_LT(reversed.y, 0.5f * reversed.x);
    const glm::vec2 equal = sidesteps(50, 50);
    // Agents of equal rank share the effort, so neither may simply hold its line.
    EXPECT_GT(equal.x, 0.2f);
    EXPECT_GT(equal.y, 0.2f);
}

TEST_F(NavMeshAgentTest, CrowdMembershipFollowsEnableAndDestroy)
{
    NavMeshAgent* agent = Spawn("Walker", glm::vec3(5.0f, 0.0f, 5.0f));
    NavMeshAgent* other = Spawn("Other", glm::vec3(-5.0f, 0.0f, 5.0f));
    EXPECT_EQ(ActiveCrowdAgents(), 2);
    agent->SetEnabled(false);
    EXPECT_FALSE(agent->IsOnNavMesh());
    // Disabling takes effect at once, with no step in between, unlike the destruction further
    // down.
    EXPECT_EQ(ActiveCrowdAgents(), 1);
    agent->SetEnabled(true);
    EXPECT_TRUE(agent->IsOnNavMesh());
    // Switching off the whole object must take its agent out of the crowd just as disabling the
    // component does.
    other->GetGameObject().SetActive(false);
    EXPECT_EQ(ActiveCrowdAgents(), 1);
    world.Destroy(&agent->GetGameObject());
    world.Step(Frame);
    EXPECT_EQ(ActiveCrowdAgents(), 0);
    // The NavigationWorld's own count must drop to zero along with the crowd slots, with the
    // inactive agent not counted either.
    EXPECT_EQ(navigation->AgentCount(), 0u);
}

TEST_F(NavMeshAgentTest, NewMeshPicksUpAgentsAlreadyEnabled)
{
    navigation->ClearNavMesh();
    // Spawned without a mesh and 0.6 above where the floor will be, so a later snap can be seen in
    // its height.
    NavMeshAgent* agent = Spawn("Early", glm::vec3(5.0f, 0.6f, 5.0f));
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination(glm::vec3(0.0f)));
    ASSERT_TRUE(navigation->SetNavMesh(BuildOrFail(FloorWithBlock())));
    // Setting a mesh has to attach waiting agents by itself, without enabling them again or
    // stepping the world.
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_NEAR(agent->GetTransform().Position().y, 0.0f, 0.25f) << "snapped onto the mesh";
}

TEST_F(NavMeshAgentTest, ProblemsAreReportedNotFatal)
{
    NavMeshAgent* lost = Spawn("Lost", glm::vec3(0.0f, 30.0f, 0.0f));
    EXPECT_FALSE(lost->IsOnNavMesh());
    // Being too far from the mesh is logged once, and the agent stays alive but refuses
    // destinations.
    EXPECT_EQ(Log::CountContaining("'Lost' is not close enough to the navmesh"), 1);
    EXPECT_FALSE(lost->SetDestination(glm::vec3(5.0f, 0.0f, 5.0f)));
    world.Step(Frame);

    // This world has no navigation service, so the agent must cope with the missing service when
    // added, when called and when stepped.
    World bare;
    GameObject* object = bare.CreateGameObject("Orphan");
    NavMeshAgent* orphan = object->AddComponent<NavMeshAgent>();
    EXPECT_EQ(Log::CountContaining("'Orphan': the world has no NavigationWorld"), 1);
    EXPECT_FALSE(orphan->SetDestination(glm::vec3(1.0f)));
    EXPECT_FALSE(orphan->Warp(glm::vec3(1.0f)));
    bare.Step(Frame);
}

TEST_F(NavMeshAgentTest, WarpMovesAtOnceAndKeepsTheDestination)
{
    NavMeshAgent* agent = Spawn("Walker", glm::vec3(-9.0f, 0.0f, 8.0f));
    agent->SetDestination(glm::vec3(9.0f, 0.0f, 8.0f));
    world.Step(Frame);
    ASSERT_TRUE(agent->Warp(glm::vec3(5.0f, 0.3f, 8.0f)));
    EXPECT_NEAR(agent->GetTransform().Position().x, 5.0f, 1e-3f);
    // The target is off the mesh, so Warp must return false and leave the agent where the first
    // warp put it.
    EXPECT_FALSE(agent->Warp(glm::vec3(0.0f, 0.0f, 40.0f)));
    EXPECT_NEAR(agent->GetTransform().Position().x, 5.0f, 1e-3f);
    // No new destination is given: the agent has to walk the last 4 units to the goal set before
    // the warp.
    WalkUntilArrived(*agent, 5.0f);
    EXPECT_NEAR(agent->GetTransform().Position().x, 9.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, IsStoppedHaltsAndResumes)
{
    NavMeshAgent* agent = Spawn("Walker", glm::vec3(-9.0f, 0.0f, 8.0f));
    agent->SetDestination(glm::vec3(9.0f, 0.0f, 8.0f));
    for (int i = 0; i < 20; ++i)
        world.Step(Frame);
    // Proves that the agent was really moving, otherwise the halt below would show nothing.
    EXPECT_GT(glm::length(agent->Velocity()), 1.0f);
    agent->SetIsStopped(true);
    for (int i = 0; i < 30; ++i)
        world.Step(Frame);
    EXPECT_LT(glm::length(agent->Velocity()), 0.01f);
    const glm::vec3 held = agent->GetTransform().Position();
    world.Step(Frame);
    EXPECT_LT(glm::distance(held, agent->GetTransform().Position()), 1e-3f);
    // Stopping keeps the path, which is why clearing the flag is enough to carry on.
    EXPECT_TRUE(agent->HasPath());
    agent->SetIsStopped(false);
    WalkUntilArrived(*agent, 10.0f);
    EXPECT_NEAR(agent->GetTransform().Position().x, 9.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, TurnsTowardsItsVelocityAtAngularSpeed)
{
    NavMeshAgent* agent = Spawn("Walker", glm::vec3(0.0f, 0.0f, 8.0f));
    agent->SetAngularSpeed(90.0f);
    agent->SetDestination(glm::vec3(10.0f, 0.0f, 8.0f));  // +X: yaw 90 from the starting +Z
    float previousYaw = 0.0f;
    for (int i = 0; i < 60; ++i)
    {
        world.Step(Frame);
        const glm::vec3 forward = agent->GetTransform().Forward();
        // With x as the first argument the yaw is 0 along +Z and 90 along +X.
        const float yaw = glm::degrees(std::atan2(forward.x, forward.z));
        // At 90 degrees per second a 1/30 s frame may turn the agent by 3 degrees. The full turn
        // needs about 30 of the 60 frames.
        EXPECT_LE(yaw - previousYaw, 90.0f * Frame + 0.01f);
        previousYaw = yaw;
    }
    EXPECT_NEAR(previousYaw, 90.0f, 1.0f);
    // The way back leads along -X, so the yaw can stay at 90 only if the agent no longer turns
    // with its velocity.
    agent->SetUpdateRotation(false);
    agent->SetDestination(glm::vec3(0.0f, 0.0f, 8.0f));
    for (int i = 0; i < 30; ++i)
        world.Step(Frame);
    const glm::vec3 forward = agent->GetTransform().Forward();
    EXPECT_NEAR(glm::degrees(std::atan2(forward.x, forward.z)), 90.0f, 1.0f);
}

TEST(NavMeshAgentFields, BindFromSceneFilesAndRejectJunk)
{
    ComponentRegistry registry;
    registry.Register<NavMeshAgent>("NavMeshAgent");
    const TypeInfo* type = registry.Find("NavMeshAgent");
    ASSERT_NE(type, nullptr);
    auto component = type->Create();
    auto& agent = static_cast<NavMeshAgent&>(*component);
    FieldContext context;
    ASSERT_TRUE(type->FindField("speed")->Read(agent, 6.5, context));
    ASSERT_TRUE(type->FindField("avoidancePriority")->Read(agent, 20, context));
    EXPECT_EQ(agent.Speed(), 6.5f);
    EXPECT_EQ(agent.AvoidancePriority(), 20);
    EXPECT_FALSE(type->FindField("stoppingDistance")->Read(agent, "far", context));
    EXPECT_NE(context.Error.find("expected a number"), std::string::npos);
    for (const char* name :
         {"radius", "height", "acceleration", "angularSpeed", "isStopped", "updatePosition", "updateRotation", "unstick"})
        EXPECT_NE(type->FindField(name), nullptr) << name;
}

// A line of people standing at a wall, the way a queue stands at a counter, with a walker on the
// wrong side: local avoidance alone leaves it pressed against them. With unstick it plans again,
// then shoulders through, and arrives.
TEST_F(NavMeshAgentTest, StuckWalkerGetsThroughAStandingLineWhenAllowedTo)
{
    auto walk = [&](bool unstick)
    {
        std::vector<NavMeshAgent*> line;
        for (int i = 0; i < 4; ++i)
        {
            NavMeshAgent* standing = Spawn("Standing", glm::vec3(0.0f, 0.0f, -2.5f - 0.7f * static_cast<float>(i)));
            standing->SetRadius(0.35f);
            standing->SetIsStopped(true);
            line.push_back(standing);
        }
        NavMeshAgent* walker = Spawn("Walker", glm::vec3(-1.2f, 0.0f, -2.5f));
        walker->SetRadius(0.35f);
        walker->SetUnstick(unstick);
        walker->SetDestination(glm::vec3(1.2f, 0.0f, -2.5f));
        bool arrived = false;
        for (float t = 0.0f; t < 15.0f && !arrived; t += Frame)
        {
            world.Step(Frame);
            arrived = glm::distance(walker->GetTransform().Position(), glm::vec3(1.2f, 0.0f, -2.5f)) < 0.5f;
        }
        for (NavMeshAgent* standing : line)
            world.Destroy(&standing->GetGameObject());
        world.Destroy(&walker->GetGameObject());
        world.Step(Frame);
        return arrived;
    };
    EXPECT_TRUE(walk(true));
    EXPECT_FALSE(walk(false)) << "the jam no longer happens: this test shows nothing";
}

TEST_F(NavMeshAgentTest, AStoppedAgentOnItsWayIsNotSampledForAvoidanceButOneThatArrivedIs)
{
    // A walker heads straight through the spot where the other agent is held at no speed. Held on
    // its way, the waiting agent's avoidance could only answer zero, so it is spared; held after
    // it arrived, Detour still steers it at its last speed and it may dodge, so it is sampled.
    auto sampledWhileMet = [&](bool stoppedOnItsWay)
    {
        NavMeshAgent* waiting = Spawn("Waiting", glm::vec3(-4.0f, 0.0f, 8.0f));
        if (stoppedOnItsWay)
        {
            waiting->SetDestination(glm::vec3(-4.0f, 0.0f, -8.0f));
            world.Step(Frame);
            waiting->SetIsStopped(true);
        }
        else
        {
            waiting->SetDestination(glm::vec3(-4.0f, 0.0f, 7.0f));
            WalkUntilArrived(*waiting, 3.0f);
            waiting->SetIsStopped(true);
        }
        for (int i = 0; i < 30; ++i)
            world.Step(Frame);
        const glm::vec3 start = waiting->GetTransform().Position();
        NavMeshAgent* walker = Spawn("Walker", glm::vec3(4.0f, 0.0f, start.z));
        walker->SetAvoidancePriority(10);  // the waiting one is the one to give way
        walker->SetDestination(glm::vec3(-12.0f, 0.0f, start.z));
        bool sampled = false;
        for (int frame = 0; frame < 150; ++frame)
        {
            world.Step(Frame);
            if (glm::distance(walker->GetTransform().Position(), waiting->GetTransform().Position()) < 3.0f)
                sampled = sampled || (DetourAgentOf(*waiting)->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) != 0;
        }
        world.Destroy(&waiting->GetGameObject());
        world.Destroy(&walker->GetGameObject());
        world.Step(Frame);
        return sampled;
    };
    EXPECT_FALSE(sampledWhileMet(true));
    EXPECT_TRUE(sampledWhileMet(false));
}
