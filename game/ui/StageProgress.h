#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

namespace Morvane::UI
{
    // A row of stage icons: done, in progress, not started.
    class StageProgress : public Engine::Component
    {
    public:
        struct Stage
        {
            Engine::Ref<Engine::Image> image;
            std::string inactiveSprite;
            std::string inProgressSprite;
            std::string doneSprite;
        };

        void ResetStages();
        // Ends stage - 1 and starts stage; stage is 1 … stages - 1.
        void EndStage(int stage);
        std::vector<Stage>& Stages() { return stages; }

    private:
        static void Show(const Stage& stage, const std::string& sprite);

        std::vector<Stage> stages;
    };
}
