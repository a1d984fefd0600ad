#pragma once

#include "engine/animation/JiggleChain.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/FieldCodec.h"
#include "engine/tween/EaseField.h"
#include "engine/tween/Tweens.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <span>
#include <string>
#include <vector>

// A carried pile of items (zombies, products) parented to an anchor and laid out upward, each one
// jumping onto the pile. A plain record inside its owner's component, configured in the scene.
// Items are components; a held item belongs to the stack until someone removes it.
template <class T>
class ItemStack
{
public:
    Engine::Ref<Engine::GameObject> origin;
    float elevation = 0.5f;
    int capacity = 5;
    Engine::Ref<Engine::JiggleChain> jiggleBones;
    glm::vec3 stackedRotation{0.0f};
    float moveItemDuration = 0.5f;
    float jumpPower = 1.0f;
    Engine::Ease moveItemEase = Engine::Ease::OutCubic;
    float moveCooldown = 0.25f;
    // Layout of the pile: each layer is a grid of columns (across x) by rows (along z), centred on
    // the anchor and spacing apart; layers go up by elevation. One column and one row is a single
    // pile. With maxLayers above 0 the pile stops growing there and further items share the top
    // layer, so a long stack still reads as a pile.
    int columns = 1;
    int rows = 1;
    glm::vec2 spacing{0.35f, 0.35f};
    int maxLayers = 0;

    Engine::Event<> OnStackChanged;
    Engine::Event<> OnItemAdded;
    Engine::Event<> OnItemRemoved;

    ItemStack() = default;
    // A copy would list the same items in two stacks.
    ItemStack(const ItemStack&) = delete;
    ItemStack& operator=(const ItemStack&) = delete;

    // Counts entries, including items destroyed on the pile, until Compact drops them.
    int Count() const { return static_cast<int>(stackedItems.size()); }
    bool IsEmpty() const { return stackedItems.empty(); }
    bool IsFull() const { return Count() >= capacity; }
    const std::vector<Engine::Ref<T>>& Items() const { return stackedItems; }
    // There is no bounds check, so index must lie in 0..Count() - 1. The result is null when that
    // item has been destroyed.
    T* At(int index) const { return stackedItems[static_cast<size_t>(index)].Get(); }
    T* Top() const { return stackedItems.empty() ? nullptr : stackedItems.back().Get(); }

    // Local position of the next item on the pile.
    virtual glm::vec3 GetPosition() const { return PositionAt(Count()); }
    // Local position of the item at this place in the pile (0 is the bottom).
    glm::vec3 PositionAt(int index) const
    {
        const int across = columns > 0 ? columns : 1;
        const int deep = rows > 0 ? rows : 1;
        const int perLayer = across * deep;
        int layer = index / perLayer;
        if (maxLayers > 0 && layer >= maxLayers)
            layer = maxLayers - 1;
        const int cell = index % perLayer;
        const float x = (static_cast<float>(cell % across) - 0.5f * static_cast<float>(across - 1)) * spacing.x;
        const float z = (static_cast<float>(cell / across) - 0.5f * static_cast<float>(deep - 1)) * spacing.y;
        return glm::vec3(x, elevation * static_cast<float>(layer), z);
    }
    virtual ~ItemStack() = default;

    void AddItem(T* item)
    {
        T* one[1] = {item};
        AddItems(std::span<T* const>(one, 1));
    }

    void AddItems(std::span<T* const> items)
    {
        Engine::GameObject* anchor = origin.Get();
        for (size_t i = 0; i < items.size(); ++i)
        {
            T* item = items[i];
            if (item == nullptr || item->IsDestroyed())
                continue;
            Engine::Transform& transform = item->GetGameObject().GetTransform();
            if (anchor != nullptr)
            {
                // The pile's parent is sized with the list below, on the first item.
                Engine::Transform& pile = anchor->GetTransform();
                if (stackedItems.capacity() == 0)
                    pile.ReserveChildren(pile.ChildCount() + static_cast<size_t>(capacity > 0 ? capacity * 2 : 8));
                transform.SetParent(&pile, true);
            }
            RebuildJiggle();
            glm::vec3 target = GetPosition();
            Engine::Tweens::Kill(&item->GetGameObject());
            if (anchor != nullptr)
            {
                Engine::Tweens::LocalJump(transform, target, jumpPower, 1, moveItemDuration)->SetEase(moveItemEase);
                Engine::Tweens::LocalRotate(transform, stackedRotation, moveItemDuration, Engine::RotateMode::Shortest)
                    ->SetEase(moveItemEase)
                    .SetDelay(moveCooldown * static_cast<float>(i));
            }
            if (stackedItems.capacity() == 0)
                stackedItems.reserve(static_cast<size_t>(capacity > 0 ? capacity * 2 : 8));
            stackedItems.emplace_back(item);
            OnItemAdded.Invoke();
            OnStackChanged.Invoke();
        }
    }

    // Takes the top item off; callers check IsEmpty first.
    T* RemoveItem()
    {
        Engine::Ref<T> top = stackedItems.back();
        stackedItems.pop_back();
        T* item = top.Get();
        // An item destroyed on the pile still gives up its entry and raises the events, but the
        // caller receives null.
        if (item != nullptr)
            item->GetGameObject().GetTransform().SetParent(nullptr, true);
        RebuildJiggle();
        OnItemRemoved.Invoke();
        OnStackChanged.Invoke();
        return item;
    }

    // Takes the item at this place out of the pile; those above it slide down to close the gap.
    T* RemoveItemAt(int index)
    {
        if (index < 0 || index >= Count())
            return nullptr;
        if (index == Count() - 1)
            return RemoveItem();
        Engine::Ref<T> taken = stackedItems[static_cast<size_t>(index)];
        stackedItems.erase(stackedItems.begin() + index);
        T* item = taken.Get();
        if (item != nullptr)
            item->GetGameObject().GetTransform().SetParent(nullptr, true);
        for (int i = index; i < Count(); ++i)
            if (T* above = At(i))
                Engine::Tweens::LocalMove(above->GetGameObject().GetTransform(), PositionAt(i), moveItemDuration)->SetEase(moveItemEase);
        RebuildJiggle();
        OnItemRemoved.Invoke();
        OnStackChanged.Invoke();
        return item;
    }

    // Empties the pile into out (bottom first) without allocating once out has room.
    void RemoveAllItemInto(std::vector<T*>& out)
    {
        out.clear();
        // Destroyed items are left out, so out can end up shorter than Count() was.
        for (const auto& held : stackedItems)
            if (T* item = held.Get())
            {
                item->GetGameObject().GetTransform().SetParent(nullptr, true);
                out.push_back(item);
            }
        stackedItems.clear();
        RebuildJiggle();
        // Raised once for the whole pile, even an empty one, so handlers cannot count removed
        // items by calls.
        OnItemRemoved.Invoke();
        OnStackChanged.Invoke();
    }

    std::vector<T*> RemoveAllItem()
    {
        std::vector<T*> all;
        all.reserve(stackedItems.size());
        RemoveAllItemInto(all);
        return all;
    }

    // Forgets items that were destroyed while on the pile (a consumer that took them by reference).
    void Compact()
    {
        // No event is raised and the remaining items keep their heights, while the next item's
        // slot comes from the smaller count.
        std::erase_if(stackedItems, [](const Engine::Ref<T>& held) { return held.Get() == nullptr; });
    }

private:
    // Called after items are parented or unparented, so that the chain is rebuilt on the changed
    // hierarchy.
    void RebuildJiggle()
    {
        if (Engine::JiggleChain* jiggle = jiggleBones.Get())
            jiggle->Rebuild();
    }

    std::vector<Engine::Ref<T>> stackedItems;
};

namespace Engine
{
    // A stack in a scene file: {"origin": {"ref": ...}, "elevation": 0.5, "capacity": 5, ...}.
    template <class T>
    struct FieldCodec<ItemStack<T>>
    {
        static bool Read(const nlohmann::json& value, ItemStack<T>& out, FieldContext& context)
        {
            if (!value.is_object())
                return context.Error = "a stack is an object (origin, elevation, capacity, ...)", false;
            for (const auto& [key, item] : value.items())
            {
                bool ok = true;
                if (key == "origin")
                    ok = FieldCodec<Ref<GameObject>>::Read(item, out.origin, context);
                else if (key == "elevation")
                    ok = FieldCodec<float>::Read(item, out.elevation, context);
                else if (key == "capacity")
                    ok = FieldCodec<int>::Read(item, out.capacity, context);
                else if (key == "jiggleBones")
                    ok = FieldCodec<Ref<JiggleChain>>::Read(item, out.jiggleBones, context);
                else if (key == "stackedRotation")
                    ok = FieldCodec<glm::vec3>::Read(item, out.stackedRotation, context);
                else if (key == "moveItemDuration")
                    ok = FieldCodec<float>::Read(item, out.moveItemDuration, context);
                else if (key == "jumpPower")
                    ok = FieldCodec<float>::Read(item, out.jumpPower, context);
                else if (key == "moveItemEase")
                    ok = FieldCodec<Ease>::Read(item, out.moveItemEase, context);
                else if (key == "moveCooldown")
                    ok = FieldCodec<float>::Read(item, out.moveCooldown, context);
                else if (key == "columns")
                    ok = FieldCodec<int>::Read(item, out.columns, context);
                else if (key == "rows")
                    ok = FieldCodec<int>::Read(item, out.rows, context);
                else if (key == "spacing")
                    ok = FieldCodec<glm::vec2>::Read(item, out.spacing, context);
                else if (key == "maxLayers")
                    ok = FieldCodec<int>::Read(item, out.maxLayers, context);
                else
                    return context.Error = "unknown key '" + key + "' in a stack", false;
                if (!ok)
                    return context.Error = key + ": " + context.Error, false;
            }
            if (out.columns < 1 || out.rows < 1)
                return context.Error = "columns and rows must be 1 or more", false;
            if (out.maxLayers < 0)
                return context.Error = "maxLayers must not be negative (0 lets the pile grow)", false;
            return true;
        }
    };
}
