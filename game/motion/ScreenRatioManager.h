#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/motion/ScreenRatioState.h"

#include <vector>

namespace Veltrix::CameraAspectSnapper
{
    // Puts the camera holder at the place made for the screen shape closest to this screen's
    // (height over width), on creation and again whenever the window changes shape (a desktop
    // window resized or turned full screen). On a tie the earlier state wins.
    class AspectRatioManager : public Engine::Component
    {
    public:
        void Awake() override { Init(); }
        void Update() override;
        void Init();
        // The state chosen for the current screen; -1 before Init or without states.
        int ChosenState() const { return chosen; }
        // The index of the state closest to the ratio; -1 when there are none.
        static int ClosestState(const std::vector<AspectRatioState>& states, float ratio);

        static void Reflect(Engine::TypeBuilder<AspectRatioManager>& type)
        {
            type.Field("states", &AspectRatioManager::states).Field("cameraHolder", &AspectRatioManager::cameraHolder);
        }

    private:
        std::vector<AspectRatioState> states;
        Engine::Ref<Engine::GameObject> cameraHolder;
        int chosen = -1;
        int appliedWidth = 0;
        int appliedHeight = 0;
    };
}
