#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ui/LevelInProgressBarUI.h"

#include <string>
#include <vector>

namespace Morvane::UI
{
    // A row of level slots showing where the stored level stands in a cycle of levelsCount.
    class LevelsProgressUI : public Engine::Component
    {
    public:
        void Start() override;
        void OnDestroy() override;
        void Show();
        void Hide();
        void Refresh(int sceneId) { (void)sceneId, Refresh(); }
        void Refresh();

        const std::vector<Engine::Ref<LevelInProgressBarUI>>& Levels() const { return levels; }

        static void Reflect(Engine::TypeBuilder<LevelsProgressUI>& type)
        {
            type.Field("commonLevelPrefab", &LevelsProgressUI::commonLevelPrefab)
                .Field("lastLevelPrefab", &LevelsProgressUI::lastLevelPrefab)
                .Field("levelsCount", &LevelsProgressUI::levelsCount);
        }

    private:
        void CreateLevels();
        LevelInProgressBarUI* Spawn(const std::string& prefab, float x);

        std::string commonLevelPrefab;
        std::string lastLevelPrefab;
        int levelsCount = 7;
        std::vector<Engine::Ref<LevelInProgressBarUI>> levels;
        Engine::Subscription loadedSubscription;
        Engine::Subscription startedSubscription;
    };
}
