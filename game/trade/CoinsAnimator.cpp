#include "game/trade/CoinsAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/core/pools/PoolManager.h"
#include "game/core/pools/PoolObject.h"

#include <glm/gtc/constants.hpp>

#include <vector>

void CoinsAnimator::Reflect(Engine::TypeBuilder<CoinsAnimator>& type)
{
    type.Field("target", &CoinsAnimator::target)
        .Field("coinPrefab", &CoinsAnimator::coinPrefab)
        .Field("poolSize", &CoinsAnimator::poolSize)
        .Field("radius", &CoinsAnimator::radius)
        .Field("delayTime", &CoinsAnimator::delayTime)
        .Field("popUpTime", &CoinsAnimator::popUpTime)
        .Field("moveDelay", &CoinsAnimator::moveDelay)
        .Field("popupEase", &CoinsAnimator::popupEase)
        .Field("moveEase", &CoinsAnimator::moveEase)
        .Field("moveSpeed", &CoinsAnimator::moveSpeed);
}

void CoinsAnimator::Start() { EnsurePool(); }

// Called from Start and again before each flight, so a PoolManager that was not there at Start is
// still asked later.
void CoinsAnimator::EnsurePool()
{
    if (coinPrefab.empty())
        return;
    if (PoolManager* pools = PoolManager::Instance())
        pools->CreatePool(coinPrefab, poolSize);
}

float CoinsAnimator::GetScreenCoef() const
{
    auto* input = GetWorld().GetService<Engine::Input>();
    // A missing or zero width falls back to 540, which makes the factor 0.5; a width of 1080 gives
    // 1.
    int width = input != nullptr && input->ScreenWidth() > 0 ? input->ScreenWidth() : 540;
    return static_cast<float>(width) / 1080.0f;
}

// The zero result for a missing target is not flown to, since AnimateRoutine takes no coins from
// the pool without one.
glm::vec2 CoinsAnimator::TargetScreenPosition() const
{
    Engine::RectTransform* icon = target.Get();
    return icon != nullptr ? icon->ScreenRect().Center() : glm::vec2(0.0f);
}

glm::vec2 CoinsAnimator::ScreenPositionOf(const Engine::RectTransform& coin) { return coin.ScreenRect().Center(); }

void CoinsAnimator::SetScreenPosition(Engine::RectTransform& coin, glm::vec2 screen)
{
    Engine::RectTransform* parent = coin.ParentRect();
    Engine::Canvas* canvas = coin.GetCanvas();
    if (parent == nullptr || canvas == nullptr)
        return;
    // Coins sit centred under the target: their anchored position is the offset from its centre,
    // in the target's own (possibly scaled) units.
    glm::vec2 point = canvas->ScreenToCanvas(screen);
    Engine::Rect rect = parent->CanvasRect();
    glm::vec3 scale = parent->GetTransform().LossyScale();
    glm::vec2 s(std::abs(scale.x) > 1e-6f ? scale.x : 1.0f, std::abs(scale.y) > 1e-6f ? scale.y : 1.0f);
    coin.AnchorMin = coin.AnchorMax = coin.Pivot = glm::vec2(0.5f);
    coin.AnchoredPosition = (point - rect.Center()) / s;
}

void CoinsAnimator::Animate(glm::vec2 spawnPosition, int count, Engine::InlineFunction<void()> onComplete)
{
    Engine::RoutineHandle started = StartRoutine(AnimateRoutine(count, spawnPosition, onComplete));
    // An inactive animator flies nothing, but what the caller earned is still paid.
    if (!started.IsValid() && onComplete)
        onComplete();
}

Engine::Routine CoinsAnimator::AnimateRoutine(int count, glm::vec2 spawnPosition, Engine::InlineFunction<void()> onComplete)
{
    coinsInFlight += count;
    co_await Engine::WaitRealSeconds{delayTime};
    EnsurePool();
    PoolManager* pools = PoolManager::Instance();
    Engine::RectTransform* icon = target.Get();
    std::vector<Engine::RoutineHandle> coins;
    if (!spareHandleLists.empty())
    {
        coins = std::move(spareHandleLists.back());
        spareHandleLists.pop_back();
    }
    coins.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
    {
        PoolObject* coin = pools != nullptr && icon != nullptr ? pools->ReuseObject(coinPrefab, &icon->GetTransform()) : nullptr;
        // Out of the pool it shows at once: put it where it pops up, not where it last landed.
        if (Engine::RectTransform* rect = coin != nullptr ? coin->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr)
            SetScreenPosition(*rect, spawnPosition);
        // Each coin's routine first waits a frame, so starting it here is as starting them all after the loop.
        coins.push_back(StartRoutine(ProcessCoinRoutine(Engine::Ref<PoolObject>(coin), spawnPosition, i + 1)));
    }
    for (const Engine::RoutineHandle& handle : coins)
        co_await Engine::WaitRoutine{handle};
    coins.clear();
    spareHandleLists.push_back(std::move(coins));
    coinsInFlight -= count;
    if (onComplete)
        onComplete();
}

Engine::Routine CoinsAnimator::ProcessCoinRoutine(Engine::Ref<PoolObject> coin, glm::vec2 spawnPosition, int waitFrames)
{
    for (int i = 0; i < waitFrames; ++i)
        co_await Engine::WaitFrame{};
    co_await PopUpCoinRoutine(coin, spawnPosition);
    co_await MoveToDestinationRoutine(coin);
    // The coin may have been destroyed during the waits above, so the reference is read again.
    if (PoolObject* live = coin.Get())
        live->Destroy();
}

Engine::Routine CoinsAnimator::PopUpCoinRoutine(Engine::Ref<PoolObject> coin, glm::vec2 spawnPosition)
{
    PoolObject* live = coin.Get();
    Engine::RectTransform* rect = live != nullptr ? live->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (rect == nullptr)
        co_return;  // the pool ran dry: this coin is not shown, the reward still arrives
    Engine::Random& random = GetWorld().GetRandom();
    float angle = random.Value() * glm::two_pi<float>(), distance = std::sqrt(random.Value());
    glm::vec2 offset = glm::vec2(std::cos(angle), std::sin(angle)) * distance * radius * GetScreenCoef();

    Engine::GameObject& object = live->GetGameObject();
    Engine::Tweens::Kill(&object);
    object.GetTransform().SetLocalScale(glm::vec3(1.0f));
    SetScreenPosition(*rect, spawnPosition);
    // The tween's target is the coin, and a tween whose target is gone stops before it calls
    // back: a plain pointer is safe, and small enough to stay inside the callbacks.
    auto popUp = Engine::Tweens::To([rect]() -> glm::vec2 { return ScreenPositionOf(*rect); },
                                    [rect](glm::vec2 at) { SetScreenPosition(*rect, at); }, spawnPosition + offset, popUpTime);
    popUp->SetEase(popupEase).SetTarget(&object);
    co_await Engine::WaitSeconds{popUpTime};
    if (coin.Get() == nullptr)
        co_return;
    Engine::Transform& transform = object.GetTransform();
    transform.SetLocalScale(glm::vec3(1.25f));
    Engine::Tweens::Scale(transform, glm::vec3(1.0f), 2.0f * popUpTime)->SetEase(Engine::Ease::OutElastic);
}

Engine::Routine CoinsAnimator::MoveToDestinationRoutine(Engine::Ref<PoolObject> coin)
{
    PoolObject* live = coin.Get();
    Engine::RectTransform* rect = live != nullptr ? live->GetGameObject().GetComponent<Engine::RectTransform>() : nullptr;
    if (rect == nullptr)
        co_return;
    glm::vec2 from = ScreenPositionOf(*rect), to = TargetScreenPosition();
    float speed = std::max(moveSpeed * GetScreenCoef(), 1e-3f);
    float duration = glm::length(to - from) / speed;
    // As in the pop-up: the coin is the tween's target.
    auto fly = Engine::Tweens::To([rect]() -> glm::vec2 { return ScreenPositionOf(*rect); },
                                  [rect](glm::vec2 at) { SetScreenPosition(*rect, at); }, to, duration);
    fly->SetEase(moveEase).SetDelay(moveDelay).SetTarget(&live->GetGameObject());
    co_await Engine::WaitSeconds{duration + moveDelay};
}
