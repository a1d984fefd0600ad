/*
 * Lists shake presets from the scene and plays whichever one is handed to Play through the CS
 * shortcut.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/AssetField.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/visuals/CameraShakePreset.h"

#include <memory>
#include <vector>

// Lets a designer try presets in a running game.
class CameraShakeTester : public Engine::Component
{
public:
    // Takes any preset, not just a listed one; a null pointer ends up being ignored by
    // CameraShaker.
    void Play(std::shared_ptr<const CameraShakePreset> preset);
    const std::vector<std::shared_ptr<const CameraShakePreset>>& Presets() const { return cameraShakePresets; }

    static void Reflect(Engine::TypeBuilder<CameraShakeTester>& type)
    {
        type.Field("cameraShakePresets", &CameraShakeTester::cameraShakePresets);
    }

private:
    std::vector<std::shared_ptr<const CameraShakePreset>> cameraShakePresets;
};
