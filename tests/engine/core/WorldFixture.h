#pragma once

#include "engine/core/World.h"

#include <gtest/gtest.h>

// Owns a world and steps it in fixed 1/60 s frames, as the headless game does.
class WorldFixture : public ::testing::Test
{
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i)
            world.Step(Frame);
    }

    // Steps until the predicate holds; the number of frames it took, or -1 after the limit.
    template <class Predicate>
    int StepUntil(Predicate done, int limit = 2000)
    {
        for (int frames = 1; frames <= limit; ++frames)
        {
            world.Step(Frame);
            if (done())
                return frames;
        }
        return -1;
    }

    Engine::World world{1};
};
