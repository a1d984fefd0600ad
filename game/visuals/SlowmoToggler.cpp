/*
 * Sets the world's time scale to SlowTimeScale or back to 1, replacing whatever scale was in
 * force.
 */
#include "game/visuals/SlowmoToggler.h"

#include "engine/core/World.h"

void SlowmoToggler::Slowmo(bool slowmo) { GetWorld().GetTime().SetTimeScale(slowmo ? SlowTimeScale : 1.0f); }
