#include "game/ui/StageProgress.h"

#include "engine/core/Log.h"

namespace Morvane::UI
{
    void StageProgress::Show(const Stage& stage, const std::string& sprite)
    {
        if (Engine::Image* image = stage.image.Get())
            image->Sprite = sprite;
    }

    void StageProgress::ResetStages()
    {
        for (const Stage& stage : stages)
            Show(stage, stage.inactiveSprite);
        if (!stages.empty())
            Show(stages[0], stages[0].inProgressSprite);
    }

    void StageProgress::EndStage(int stage)
    {
        if (stage < 1 || stage >= static_cast<int>(stages.size()))
        {
            Engine::Log::Warning("StageProgress - no stage " + std::to_string(stage) + " to end", this);
            return;
        }
        Show(stages[static_cast<size_t>(stage - 1)], stages[static_cast<size_t>(stage - 1)].doneSprite);
        Show(stages[static_cast<size_t>(stage)], stages[static_cast<size_t>(stage)].inProgressSprite);
    }
}
