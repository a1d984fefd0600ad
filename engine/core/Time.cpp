/*
 * Advances a world's scaled and unscaled clocks once per frame and banks scaled time, which is
 * then paid out as whole fixed steps.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine
{
    void Time::BeginFrame(float unscaled)
    {
        unscaled = std::clamp(unscaled, 0.0f, MaximumDeltaTime);
        unscaledDeltaTime = unscaled;
        deltaTime = unscaled * timeScale;
        smoothDeltaTime += (deltaTime - smoothDeltaTime) * 0.2f;
        time += deltaTime;
        unscaledTime += unscaled;
        fixedAccumulator += deltaTime;
        ++frameCount;
    }

    int Time::ConsumeFixedSteps(int maxSteps)
    {
        // A small epsilon keeps 1/60 frames from drifting against a 0.02 step.
        int steps = 0;
        while (fixedAccumulator + 1e-6 >= fixedDeltaTime && steps < maxSteps)
        {
            fixedAccumulator -= fixedDeltaTime;
            ++steps;
        }
        // With 8 steps of 0.02, a frame of 0.3333 uses 0.16 and the remaining 0.1733 is dropped.
        if (steps == maxSteps && fixedAccumulator > fixedDeltaTime)
            fixedAccumulator = 0.0;
        return steps;
    }
}
