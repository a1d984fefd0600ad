#pragma once

#include <memory>

struct CameraShakePreset;

// Shortcut to the level's camera shaker.
class CS
{
public:
    static void Shake(std::shared_ptr<const CameraShakePreset> preset);
};
