#include "game/console/FPSCounter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <string>

void FPSCounter::Awake() { fpsText = GetGameObject().GetComponent<Engine::Text>(); }

void FPSCounter::Update()
{
    float dt = GetWorld().GetTime().SmoothDeltaTime();
    if (timer > 0.0f)
        timer -= dt;
    else
        timer = refresh;
    if (timer <= 0.0f && dt > 0.0f)
        averageFramerate = static_cast<int>(1.0f / dt);
    // The label is written only when the number changes.
    if (averageFramerate == shown)
        return;
    shown = averageFramerate;
    if (Engine::Text* label = fpsText.Get())
    {
        std::string line = DisplayFormat;
        line.replace(line.find("{0}"), 3, std::to_string(averageFramerate));
        label->SetText(std::move(line));
    }
}
