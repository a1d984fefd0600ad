#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/motion/ScreenRatioRectState.h"

#include <vector>

namespace Veltrix::CameraAspectSnapper
{
    // Lays a rect transform out (the `target`'s, else its own) for the screen shape closest to
    // this screen's (height over width), the way the camera's holder is placed: a landscape window
    // can put a HUD plate in a side column, its text smaller, where on a phone it runs across the top. The rect's
    // layout as the scene gives it is the state for `authoredFor`; `states` add the others. On a tie the earlier state wins, the
    // authored one first. Applied on creation and again when the window changes shape. The
    // anchored position is left alone, since HUD animations move it.
    class ScreenRatioRect : public Engine::Component
    {
    public:
        void Awake() override;
        void Update() override;
        // 0 for the authored layout, 1 + i for states[i]; -1 before it is applied.
        int ChosenState() const { return chosen; }

        static void Reflect(Engine::TypeBuilder<ScreenRatioRect>& type)
        {
            type.Field("target", &ScreenRatioRect::target)
                .Field("authoredFor", &ScreenRatioRect::authoredFor)
                .Field("states", &ScreenRatioRect::states);
        }

    private:
        void Apply(int width, int height);

        Engine::Ref<Engine::GameObject> target;
        glm::vec2 authoredFor{1080.0f, 1920.0f};
        std::vector<ScreenRatioRectState> states;
        ScreenRatioRectState authored;
        bool captured = false;
        int chosen = -1;
        int appliedWidth = 0;
        int appliedHeight = 0;
    };
}
