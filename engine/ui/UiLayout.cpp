#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        void FindCanvases(GameObject& object, std::vector<Canvas*>& out)
        {
            if (!object.ActiveInHierarchy() || object.IsDestroyed())
                return;
            if (auto* found = object.GetComponent<Canvas>();
                found != nullptr && found->IsActiveAndEnabled() && found->Mode == CanvasMode::ScreenSpace)
            {
                out.push_back(found);
                return;  // nested canvases draw as part of their root
            }
            for (Transform* child : object.GetTransform().Children())
                FindCanvases(child->GetGameObject(), out);
        }
    }

    const UiLayoutEntry* UiLayout::Find(const GameObject* object) const
    {
        for (const auto& entry : entries)
            if (entry.Object == object)
                return &entry;
        return nullptr;
    }

    void UiLayout::Build(World& world)
    {
        entries.clear();
        canvases.clear();
        for (int i = 0; i < world.SceneCount(); ++i)
            for (GameObject* root : world.GetSceneAt(i)->RootObjects())
                FindCanvases(*root, canvases);
        std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->SortingOrder < b->SortingOrder; });
        Input* input = world.GetService<Input>();
        screenHeight = input != nullptr ? static_cast<float>(input->ScreenHeight()) : 960.0f;
        for (Canvas* each : canvases)
        {
            canvas = each;
            scaleFactor = each->ScaleFactor();
            Frame top;
            top.LocalArea = Rect{glm::vec2(0.0f), each->Size()};
            Walk(each->GetGameObject(), top);
        }
    }

    void UiLayout::Walk(GameObject& object, const Frame& parent)
    {
        if (!object.ActiveInHierarchy() || object.IsDestroyed())
            return;
        Frame frame = parent;
        const RectTransform* rect = nullptr;
        for (const auto& component : object.Components())
        {
            if (component->IsDestroyed())
                continue;
            if (auto* asRect = dynamic_cast<const RectTransform*>(component.get()))
                rect = asRect;
            else if (auto* group = dynamic_cast<const CanvasGroup*>(component.get()); group != nullptr && group->Enabled())
            {
                frame.Alpha *= group->Alpha;
                frame.Blocks = frame.Blocks && group->BlocksRaycasts;
                frame.Interactable = frame.Interactable && group->Interactable;
            }
        }
        if (rect != nullptr)
        {
            const Rect& outer = parent.LocalArea;
            glm::vec2 lower = outer.Min + outer.Size() * rect->AnchorMin;
            glm::vec2 upper = outer.Min + outer.Size() * rect->AnchorMax;
            glm::vec2 size = (upper - lower) + rect->SizeDelta;
            glm::vec2 pivot = lower + (upper - lower) * rect->Pivot + rect->AnchoredPosition;
            frame.LocalArea.Min = pivot - size * rect->Pivot;
            frame.LocalArea.Max = frame.LocalArea.Min + size;
            // This element's scale acts around its pivot, on top of its parents'.
            glm::vec3 own = object.GetTransform().LocalScale();
            glm::vec2 s(own.x, own.y);
            frame.Offset = parent.Offset + parent.Scale * (pivot - pivot * s);
            frame.Scale = parent.Scale * s;
        }
        UiLayoutEntry entry;
        entry.Object = &object;
        entry.Owner = canvas;
        glm::vec2 a = frame.Offset + frame.Scale * frame.LocalArea.Min;
        glm::vec2 b = frame.Offset + frame.Scale * frame.LocalArea.Max;
        entry.CanvasArea = Rect{glm::min(a, b), glm::max(a, b)};
        // Canvas units (y up) to window pixels (y down).
        entry.ScreenArea.Min = {entry.CanvasArea.Min.x * scaleFactor, screenHeight - entry.CanvasArea.Max.y * scaleFactor};
        entry.ScreenArea.Max = {entry.CanvasArea.Max.x * scaleFactor, screenHeight - entry.CanvasArea.Min.y * scaleFactor};
        entry.Alpha = frame.Alpha;
        entry.Scale = frame.Scale;
        entry.BlocksRaycasts = frame.Blocks;
        entry.Interactable = frame.Interactable;
        entries.push_back(entry);
        for (Transform* child : object.GetTransform().Children())
            Walk(child->GetGameObject(), frame);
    }
}
