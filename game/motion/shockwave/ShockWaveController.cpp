/*
 * Hands the controller to each listed source and listener when it starts, which is what joins them
 * to its shock event.
 */
#include "game/motion/shockwave/ShockWaveController.h"

#include "game/motion/shockwave/ShockWaveListener.h"
#include "game/motion/shockwave/ShockWaveSource.h"

namespace Veltrix::ShockWave
{
    void ShockWaveController::Reflect(Engine::TypeBuilder<ShockWaveController>& type)
    {
        type.Field("shockWaveSources", &ShockWaveController::shockWaveSources)
            .Field("shockWaveListeners", &ShockWaveController::shockWaveListeners);
    }

    void ShockWaveController::Start()
    {
        // Empty slots are skipped, so a list may contain unset references. Sources are initialised
        // before listeners.
        for (auto& source : shockWaveSources)
            if (source)
                source->Init(this);
        for (auto& listener : shockWaveListeners)
            if (listener)
                listener->Init(this);
    }
}
