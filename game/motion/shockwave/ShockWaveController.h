#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/motion/shockwave/Shock.h"

#include <vector>

namespace Veltrix::ShockWave
{
    class ShockWaveListener;
    class ShockWaveSource;

    // Broadcasts shocks from its sources to its listeners. Only the sources and listeners listed
    // here take part; they are joined up once, before the controller's first frame.
    class ShockWaveController : public Engine::Component
    {
    public:
        Engine::Event<const Shock&> OnShockEvent;

        void Start() override;
        void InvokeShockWave(const Shock& shock) { OnShockEvent.Invoke(shock); }

        const std::vector<Engine::Ref<ShockWaveSource>>& Sources() const { return shockWaveSources; }
        const std::vector<Engine::Ref<ShockWaveListener>>& Listeners() const { return shockWaveListeners; }

        static void Reflect(Engine::TypeBuilder<ShockWaveController>& type);

    private:
        std::vector<Engine::Ref<ShockWaveSource>> shockWaveSources;
        std::vector<Engine::Ref<ShockWaveListener>> shockWaveListeners;
    };
}
