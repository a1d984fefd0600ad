/*
 * Passes a preset to the current shaker, or does nothing without one.
 */
#include "game/visuals/CS.h"

#include "game/visuals/CameraShaker.h"

void CS::Shake(std::shared_ptr<const CameraShakePreset> preset)
{
    if (CameraShaker* shaker = CameraShaker::Instance())
        shaker->Shake(std::move(preset));
}
