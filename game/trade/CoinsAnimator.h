#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/EaseField.h"
#include "engine/ui/RectTransform.h"
#include "game/core/foundation/SceneSingleton.h"
#include "game/ui/ICoinsFlight.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

class PoolObject;

// The scene's coin flights: pooled coin icons pop up at a screen point and fly into the HUD coin
// counter; the caller's reward is handed out only when every coin of a call has arrived.
// Pixel distances are given for a 1080-pixel-wide screen and scale with the real width.
class CoinsAnimator : public SceneSingleton<CoinsAnimator>, public ICoinsFlight
{
public:
    void Start() override;

    // spawnPosition is in screen pixels from the top-left; onComplete may be empty.
    void Animate(glm::vec2 spawnPosition, int count, Engine::InlineFunction<void()> onComplete);
    void FlyCoins(glm::vec2 spawnPosition, int count, Engine::InlineFunction<void()> onArrived) override
    {
        Animate(spawnPosition, count, std::move(onArrived));
    }

    // Screen width / 1080.
    float GetScreenCoef() const;
    int CoinsInFlight() const { return coinsInFlight; }
    Engine::RectTransform* Target() const { return target.Get(); }
    glm::vec2 TargetScreenPosition() const;
    // A coin's place in screen pixels, read from and written to its layout under the target.
    static glm::vec2 ScreenPositionOf(const Engine::RectTransform& coin);
    static void SetScreenPosition(Engine::RectTransform& coin, glm::vec2 screen);

    static void Reflect(Engine::TypeBuilder<CoinsAnimator>& type);

private:
    Engine::Routine AnimateRoutine(int count, glm::vec2 spawnPosition, Engine::InlineFunction<void()> onComplete);
    Engine::Routine ProcessCoinRoutine(Engine::Ref<PoolObject> coin, glm::vec2 spawnPosition, int waitFrames);
    Engine::Routine PopUpCoinRoutine(Engine::Ref<PoolObject> coin, glm::vec2 spawnPosition);
    Engine::Routine MoveToDestinationRoutine(Engine::Ref<PoolObject> coin);
    void EnsurePool();

    Engine::Ref<Engine::RectTransform> target;
    std::string coinPrefab;
    int poolSize = 40;
    float radius = 0.0f;
    float delayTime = 0.0f;
    float popUpTime = 0.0f;
    float moveDelay = 0.0f;
    Engine::Ease popupEase = Engine::Ease::Linear;
    Engine::Ease moveEase = Engine::Ease::Linear;
    float moveSpeed = 1000.0f;

    int coinsInFlight = 0;
    // Emptied lists of the coins' routines, handed from flight to flight so none allocates once warm.
    std::vector<std::vector<Engine::RoutineHandle>> spareHandleLists;
};
