#include "game/core/flow/LevelsController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/flow/GameC.h"
#include "game/core/flow/ILevelProvider.h"

#include <algorithm>

void LevelsController::Awake()
{
    SceneSingleton::Awake();
    for (const auto& component : GetGameObject().Components())
    {
        if (auto* provider = dynamic_cast<ILevelProvider*>(component.get()); provider != nullptr && !component->IsDestroyed())
        {
            levelProvider = provider;
            providerComponent = component.get();
            break;
        }
    }
    if (levelProvider == nullptr)
    {
        Engine::Log::Warning("Провайдер не выбран! Так это не работает", this);
        return;
    }
    providerSubscription = Engine::Subscription(levelProvider->OnLevelLoaded(), [this](int sceneId) { TriggerEvent(sceneId); });
    // A designer offset that would leave no level to cycle through is pulled into range.
    SetLevelOffset(levelOffset);
}

void LevelsController::Start()
{
    if (GameC* game = GameC::Instance())
        startLoadingSubscription = Engine::Subscription(game->OnLevelStartLoading, [this](int level) { LoadLevel(level); });
}

void LevelsController::OnDestroy()
{
    providerSubscription.Release();
    startLoadingSubscription.Release();
}

// levelProvider alone cannot show that its component has gone, so the Ref to that component is
// tested first.
ILevelProvider* LevelsController::Provider() const { return providerComponent.Get() != nullptr ? levelProvider : nullptr; }

int LevelsController::LevelsCount() const
{
    ILevelProvider* provider = Provider();
    return provider != nullptr ? provider->LevelsCount() : 0;
}

void LevelsController::SetLevelOffset(int value)
{
    int count = LevelsCount();
    // With 5 levels the offset stays within 0 to 4; with none, max(0, -1) keeps the upper bound at
    // 0.
    levelOffset = std::clamp(value, 0, std::max(0, count - 1));
}

int LevelsController::AdjustLevelNumber(int n) const
{
    int count = LevelsCount();
    int off = levelOffset;
    // No levels, or a level number below 1 (only the QA console can store one): level 1.
    if (count <= 0 || n < 1)
        return count <= 0 ? n : 1;
    // Past the last level, the first off levels drop out of the cycle: with count 5 and off 2,
    // levels 6, 7, 8 and 9 give 3, 4, 5 and 3.
    if (count < n && off >= 1 && count > off)
        return ((n - 1 - off) % (count - off)) + off + 1;
    // Plain cycle: with count 5, level 5 stays 5 and level 6 gives 1.
    return ((n - 1) % count) + 1;
}

void LevelsController::LoadLevel(int levelNumber)
{
    OnLevelLoadingStart.Invoke();
    if (ILevelProvider* provider = Provider())
        provider->LoadLevel(AdjustLevelNumber(levelNumber));
}

void LevelsController::TriggerEvent(int sceneId) { OnLevelLoaded.Invoke(sceneId); }
