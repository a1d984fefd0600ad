#pragma once

#include <cstdint>

namespace Engine
{
    // Frame and physics time of one world. Scaled values follow TimeScale; unscaled ones
    // follow the real (or, headless, the fixed) frame time.
    class Time
    {
    public:
        static constexpr float DefaultFixedDeltaTime = 0.02f;
        static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

        // In a fixed step this is the step itself: TimeScale already changed how often steps come.
        float DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
        float UnscaledDeltaTime() const { return unscaledDeltaTime; }
        float SmoothDeltaTime() const { return smoothDeltaTime; }
        float FixedDeltaTime() const { return fixedDeltaTime; }
        void SetFixedDeltaTime(float value) { fixedDeltaTime = value > 0.0001f ? value : 0.0001f; }
        float TimeScale() const { return timeScale; }
        void SetTimeScale(float value) { timeScale = value < 0.0f ? 0.0f : value; }
        // Seconds of scaled time since the world started.
        double TimeSinceStart() const { return time; }
        double UnscaledTimeSinceStart() const { return unscaledTime; }
        double FixedTime() const { return fixedTime; }
        int64_t FrameCount() const { return frameCount; }
        int TargetFrameRate() const { return targetFrameRate; }
        void SetTargetFrameRate(int value) { targetFrameRate = value; }
        bool InFixedStep() const { return inFixedStep; }

        // Called by the world at the start of a frame with the real elapsed time.
        void BeginFrame(float unscaled);
        // Fixed steps due this frame (the accumulator is capped so a hitch cannot snowball).
        int ConsumeFixedSteps(int maxSteps);
        void SetInFixedStep(bool value) { inFixedStep = value; }
        void AdvanceFixed() { fixedTime += fixedDeltaTime; }

    private:
        float deltaTime = 0.0f;
        float unscaledDeltaTime = 0.0f;
        float smoothDeltaTime = 1.0f / 60.0f;
        float fixedDeltaTime = DefaultFixedDeltaTime;
        float timeScale = 1.0f;
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedTime = 0.0;
        double fixedAccumulator = 0.0;
        int64_t frameCount = 0;
        int targetFrameRate = -1;
        bool inFixedStep = false;
    };
}
