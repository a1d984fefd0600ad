#include "game/visuals/CameraShakeTester.h"

#include "game/visuals/CS.h"

void CameraShakeTester::Play(std::shared_ptr<const CameraShakePreset> preset)
{
    // There is no edit mode here: a running game is the only place this is called from.
    CS::Shake(std::move(preset));
}
