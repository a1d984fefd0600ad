#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"

// Shows the frame rate, from the engine's smoothed frame time, on its own text label.
class FPSCounter : public Engine::Component
{
public:
    static constexpr const char* DisplayFormat = "{0} FPS";

    void Awake() override;
    void Update() override;
    int AverageFramerate() const { return averageFramerate; }

    static void Reflect(Engine::TypeBuilder<FPSCounter>& type) { type.Field("refresh", &FPSCounter::refresh); }

private:
    float timer = 0.0f;
    float refresh = 0.0f;
    int averageFramerate = 0;
    int shown = -1;
    Engine::Ref<Engine::Text> fpsText;
};
