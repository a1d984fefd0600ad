#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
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
            if (auto* found = object.GetComponent<Canvas>(); found != nullptr && found->IsActiveAndEnabled())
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

    const UiCanvasMapping* UiLayout::MappingOf(const Canvas* owner) const
    {
        for (const auto& each : mappings)
            if (each.Owner == owner)
                return &each;
        return nullptr;
    }

    void UiLayout::Build(World& world)
    {
        entries.clear();
        canvases.clear();
        mappings.clear();
        for (int i = 0; i < world.SceneCount(); ++i)
            for (GameObject* root : world.GetSceneAt(i)->RootObjects())
                FindCanvases(*root, canvases);
        Input* input = world.GetService<Input>();
        const int width = input != nullptr ? input->ScreenWidth() : 540;
        const int height = input != nullptr ? input->ScreenHeight() : 960;
        Camera* camera = Camera::Main(world);

        // World-space canvases first (far to near), then screen-space ones by sorting order.
        struct Placed
        {
            Canvas* Owner;
            UiCanvasMapping Mapping;
            float Depth;
        };
        std::vector<Placed> worldPanels;
        std::vector<Placed> screenPanels;
        for (Canvas* each : canvases)
        {
            if (each->Mode == CanvasMode::ScreenSpace)
            {
                screenPanels.push_back(Placed{each, UiCanvasMapping{each, {0.0f, static_cast<float>(height)}, each->ScaleFactor()}, 0.0f});
                continue;
            }
            if (camera == nullptr)
                continue;
            const Transform& transform = each->GetTransform();
            glm::vec3 centre = camera->WorldToScreenPoint(transform.Position(), width, height);
            if (centre.z <= camera->NearClip)
                continue;  // behind the camera
            glm::vec3 scale = transform.LossyScale();
            float worldPerUnit = each->WorldScale * std::max(std::abs(scale.x), 1e-6f);
            glm::vec3 side = camera->WorldToScreenPoint(transform.Position() + camera->GetTransform().Right() * worldPerUnit, width, height);
            float pixelsPerUnit = glm::length(glm::vec2(side) - glm::vec2(centre));
            glm::vec2 size = each->Size();
            // The pivot of a floating panel is its centre.
            glm::vec2 origin(centre.x - size.x * 0.5f * pixelsPerUnit, centre.y + size.y * 0.5f * pixelsPerUnit);
            worldPanels.push_back(Placed{each, UiCanvasMapping{each, origin, pixelsPerUnit}, centre.z});
        }
        std::stable_sort(worldPanels.begin(), worldPanels.end(), [](const Placed& a, const Placed& b) { return a.Depth > b.Depth; });
        std::stable_sort(screenPanels.begin(), screenPanels.end(),
                         [](const Placed& a, const Placed& b) { return a.Owner->SortingOrder < b.Owner->SortingOrder; });
        for (auto* list : {&worldPanels, &screenPanels})
        {
            for (const Placed& placed : *list)
            {
                canvas = placed.Owner;
                mapping = placed.Mapping;
                mappings.push_back(mapping);
                Frame top;
                top.LocalArea = Rect{glm::vec2(0.0f), placed.Owner->Size()};
                Walk(placed.Owner->GetGameObject(), top);
            }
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
        glm::vec2 topLeft = mapping.ToScreen({entry.CanvasArea.Min.x, entry.CanvasArea.Max.y});
        glm::vec2 bottomRight = mapping.ToScreen({entry.CanvasArea.Max.x, entry.CanvasArea.Min.y});
        entry.ScreenArea = Rect{topLeft, bottomRight};
        entry.Alpha = frame.Alpha;
        entry.Scale = frame.Scale;
        entry.BlocksRaycasts = frame.Blocks;
        entry.Interactable = frame.Interactable;
        entries.push_back(entry);
        for (Transform* child : object.GetTransform().Children())
            Walk(child->GetGameObject(), frame);
    }
}
