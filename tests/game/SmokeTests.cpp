/*
 * Checks that a single step of a bare World counts one frame.
 */
#include "engine/core/World.h"

#include <gtest/gtest.h>

TEST(GameSmoke, WorldSteps)
{
    Engine::World world;
    world.Step(1.0f / 60.0f);
    EXPECT_EQ(world.GetTime().FrameCount(), 1);
}
