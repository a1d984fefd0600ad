#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/EaseField.h"

#include <span>
#include <vector>

// The pile of banknotes beside the counter: each one jumps into the next prepared slot, and a
// collect sends them all away bottom first, each turning into a coin that flies to the HUD.
class MoneyStack : public Engine::Component
{
public:
    void AddItem(std::span<Engine::GameObject* const> items);
    void AddItem(Engine::GameObject* item);
    void CollectAllMoney();

    bool IsEmpty() const { return stackedItems.empty(); }
    int Count() const { return static_cast<int>(stackedItems.size()); }
    int Capacity() const { return static_cast<int>(presetPositions.size()); }
    const std::vector<Engine::Ref<Engine::GameObject>>& StackedItems() const { return stackedItems; }
    int MoneyPerBucks() const { return moneyPerBucks; }

    static void Reflect(Engine::TypeBuilder<MoneyStack>& type);

private:
    void Credit(int coins) const;

    int moneyPerBucks = 10;
    Engine::Ref<Engine::GameObject> itemHolder;
    std::vector<Engine::Ref<Engine::GameObject>> presetPositions;
    float moveItemDuration = 0.5f;
    float jumpPower = 1.0f;
    Engine::Ease moveItemEase = Engine::Ease::OutCubic;
    float moveCooldown = 0.25f;
    float removeElevation = 1.0f;
    float removeDuration = 1.0f;
    float removeCooldown = 0.1f;
    Engine::AnimationCurve removeCurve;

    std::vector<Engine::Ref<Engine::GameObject>> stackedItems;
};
