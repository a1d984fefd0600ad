#include "game/ui/LevelsProgressUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "game/core/flow/GameC.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"

#include <algorithm>

namespace
{
    float WidthOf(Engine::GameObject* slot)
    {
        auto* rect = slot != nullptr ? slot->GetComponent<Engine::RectTransform>() : nullptr;
        return rect != nullptr ? rect->SizeDelta.x : 0.0f;
    }
}

namespace Morvane::UI
{
    void LevelsProgressUI::Start()
    {
        CreateLevels();
        if (GameC* game = GameC::Instance())
        {
            loadedSubscription = Engine::Subscription(game->OnLevelLoaded, [this](int scene) { Refresh(scene); });
            startedSubscription = Engine::Subscription(game->OnLevelStarted, [this] { Hide(); });
        }
    }

    void LevelsProgressUI::OnDestroy()
    {
        loadedSubscription.Release();
        startedSubscription.Release();
    }

    void LevelsProgressUI::Show() { GetGameObject().SetActive(true); }

    void LevelsProgressUI::Hide() { GetGameObject().SetActive(false); }

    LevelInProgressBarUI* LevelsProgressUI::Spawn(const std::string& prefab, float x)
    {
        auto* scenes = GetWorld().GetService<Engine::SceneManager>();
        if (scenes == nullptr || prefab.empty())
            return nullptr;
        std::string error;
        Engine::GameObject* slot = scenes->Instantiate(prefab, &GetTransform(), &error);
        if (slot == nullptr)
        {
            Engine::Log::Error("LevelsProgressUI - cannot make a level slot from " + prefab + ": " + error, this);
            return nullptr;
        }
        if (auto* rect = slot->GetComponent<Engine::RectTransform>())
        {
            rect->AnchorMin = rect->AnchorMax = glm::vec2(0.5f);
            rect->AnchoredPosition = glm::vec2(x, 0.0f);
        }
        else
            slot->GetTransform().SetLocalPosition(glm::vec3(x, 0.0f, 0.0f));
        return slot->GetComponent<LevelInProgressBarUI>();
    }

    void LevelsProgressUI::CreateLevels()
    {
        int n = std::max(1, levelsCount);
        auto* scenes = GetWorld().GetService<Engine::SceneManager>();
        if (scenes == nullptr)
            return;
        // Widths from a first copy of each template, so slot centres come out evenly spaced.
        std::vector<LevelInProgressBarUI*> made;
        for (int i = 0; i < n; ++i)
            made.push_back(Spawn(i < n - 1 ? commonLevelPrefab : lastLevelPrefab, 0.0f));
        float wc = n > 1 && made[0] != nullptr ? WidthOf(&made[0]->GetGameObject()) : 0.0f;
        float wl = made.back() != nullptr ? WidthOf(&made.back()->GetGameObject()) : 0.0f;
        float total = wc * static_cast<float>(n - 1) + wl;
        float average = total / static_cast<float>(n);
        for (int i = 0; i < n; ++i)
        {
            float x = i < n - 1 ? average / 2.0f + average * static_cast<float>(i) - total / 2.0f : total / 2.0f - average + average / 2.0f;
            if (LevelInProgressBarUI* slot = made[static_cast<size_t>(i)])
            {
                if (auto* rect = slot->GetGameObject().GetComponent<Engine::RectTransform>())
                    rect->AnchoredPosition = glm::vec2(x, 0.0f);
                levels.emplace_back(slot);
            }
        }
        Refresh();
    }

    void LevelsProgressUI::Refresh()
    {
        SaveLoadData* data = SLS::Data();
        int level = data != nullptr ? data->Game.Level.Value() : 1;
        int count = std::max(1, levelsCount);
        int current = (level - 1) % count;
        for (size_t i = 0; i < levels.size(); ++i)
        {
            LevelInProgressBarUI* slot = levels[i].Get();
            if (slot == nullptr)
                continue;
            int index = static_cast<int>(i);
            if (index < current)
                slot->SetCompleted();
            else if (index == current)
                slot->SetActive();
            else
                slot->SetInactive();
        }
        Show();
    }
}
