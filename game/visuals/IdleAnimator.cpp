/*
 * On Start, runs the overridable PlayIdle only when isAutonomous is set; otherwise the motion
 * waits for a caller.
 */
#include "game/visuals/IdleAnimator.h"

void IdleAnimator::Start()
{
    if (isAutonomous)
        PlayIdle();
}
