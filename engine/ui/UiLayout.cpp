/*
 * Works out where each active UI object sits, in canvas units and in window pixels, and lists the
 * results in drawing order. Build collects the outermost canvases, sorts world-space ones far to
 * near, puts screen-space ones after them and calls Walk on each. Walk descends the hierarchy with
 * a Frame carrying the area, scale, offset, alpha and input flags inherited so far. It reads the
 * canvas and mapping members, so Build has to set both before each call. Entries of one canvas are
 * contiguous, parents before children.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRegistry.h"

#include <algorithm>
#include <array>

namespace Engine
{
    namespace
    {
        // Drawn as part of the canvas above it.
        bool IsNested(const Canvas& canvas)
        {
            // Starts at the parent, so a canvas does not count as its own outer one. A disabled
            // outer canvas is passed over, which lets the inner one be laid out by itself.
            for (const Transform* at = canvas.GetTransform().Parent(); at != nullptr; at = at->Parent())
                if (const auto* outer = at->GetGameObject().GetComponent<Canvas>(); outer != nullptr && outer->IsActiveAndEnabled())
                    return true;
            return false;
        }

        int IndexIn(const std::vector<GameObject*>& list, const GameObject* object)
        {
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i] == object)
                    return static_cast<int>(i);
            return -1;
        }

        int IndexIn(const std::vector<Transform*>& list, const Transform* transform)
        {
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i] == transform)
                    return static_cast<int>(i);
            return -1;
        }

        int SceneIndexOf(World& world, const Scene* scene)
        {
            for (int i = 0; i < world.SceneCount(); ++i)
                if (world.GetSceneAt(i) == scene)
                    return i;
            return -1;
        }

        // Whether a comes before b walking the scenes depth first, as the hierarchy lists them.
        bool HierarchyBefore(World& world, const Transform& a, const Transform& b)
        {
            // Fixed arrays keep the comparison off the heap. Paths run upwards: index 0 is the
            // object and the last filled index is its root.
            constexpr size_t MaxDepth = 64;
            std::array<const Transform*, MaxDepth> pathA{};
            std::array<const Transform*, MaxDepth> pathB{};
            size_t depthA = 0, depthB = 0;
            for (const Transform* at = &a; at != nullptr && depthA < MaxDepth; at = at->Parent())
                pathA[depthA++] = at;
            for (const Transform* at = &b; at != nullptr && depthB < MaxDepth; at = at->Parent())
                pathB[depthB++] = at;
            const Transform* rootA = pathA[depthA - 1];
            const Transform* rootB = pathB[depthB - 1];
            if (rootA != rootB)
            {
                const GameObject& objectA = rootA->GetGameObject();
                const GameObject& objectB = rootB->GetGameObject();
                const int sceneA = SceneIndexOf(world, objectA.GetScene());
                const int sceneB = SceneIndexOf(world, objectB.GetScene());
                // Two roots without a scene both get -1 and compare as equal, returning here
                // before the scene pointer is used.
                if (sceneA != sceneB || objectA.GetScene() == nullptr)
                    return sceneA < sceneB;
                const auto& roots = objectA.GetScene()->RootObjects();
                return IndexIn(roots, &objectA) < IndexIn(roots, &objectB);
            }
            // Down from the shared root to where the paths part.
            size_t i = depthA - 1, j = depthB - 1;
            // For root/x/p against root/y the walk stops at root, and the order of x and y among
            // its children decides. Reaching index 0 means that object holds the other or is the
            // same one.
            while (i > 0 && j > 0 && pathA[i - 1] == pathB[j - 1])
                --i, --j;
            if (i == 0)
                return j != 0;  // a holds b
            if (j == 0)
                return false;  // b holds a
            const auto& siblings = pathA[i]->Children();
            return IndexIn(siblings, pathA[i - 1]) < IndexIn(siblings, pathB[j - 1]);
        }

        // Stable and without the scratch buffer std::stable_sort takes; the lists are short.
        template <class T, class Before>
        void InsertionSort(std::vector<T>& items, Before before)
        {
            // An item moves left only while it is strictly before its neighbour, so equal items do
            // not swap.
            for (size_t i = 1; i < items.size(); ++i)
                for (size_t j = i; j > 0 && before(items[j], items[j - 1]); --j)
                    std::swap(items[j], items[j - 1]);
        }
    }

    // Null when the last Build gave the object no entry, for instance because it was inactive. Do
    // not keep the pointer across a Build, which refills the list.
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
        // Clearing comes before the early return, so without a registry the results are empty
        // instead of left over.
        entries.clear();
        mappings.clear();
        worldPanels.clear();
        screenPanels.clear();
        CanvasRegistry* registry = world.GetService<CanvasRegistry>();
        if (registry == nullptr)
            return;  // no canvas was ever enabled
        Input* input = world.GetService<Input>();
        const int width = input != nullptr ? input->ScreenWidth() : 540;
        const int height = input != nullptr ? input->ScreenHeight() : 960;
        Camera* camera = Camera::Main(world);

        // World-space canvases first (far to near), then screen-space ones by sorting order.
        for (Canvas* each : registry->Canvases())
        {
            // Nested canvases are left out because Walk reaches them through the outer canvas;
            // collecting them too would list their objects twice.
            if (!each->IsActiveAndEnabled() || each->GetGameObject().IsDestroyed() || IsNested(*each))
                continue;
            if (each->Mode == CanvasMode::ScreenSpace)
            {
                // Canvas y points up from the bottom edge, hence an origin at the window's full
                // height.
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
            // Projects a point one canvas unit to the camera's right to measure pixels per unit.
            // If it lands 2 pixels from the centre, a 100 by 50 panel centred at (270, 480) gets
            // its bottom-left origin at (170, 530).
            glm::vec3 side =
                camera->WorldToScreenPoint(transform.Position() + camera->GetTransform().Right() * worldPerUnit, width, height);
            float pixelsPerUnit = glm::length(glm::vec2(side) - glm::vec2(centre));
            glm::vec2 size = each->Size();
            // The pivot of a floating panel is its centre.
            glm::vec2 origin(centre.x - size.x * 0.5f * pixelsPerUnit, centre.y + size.y * 0.5f * pixelsPerUnit);
            worldPanels.push_back(Placed{each, UiCanvasMapping{each, origin, pixelsPerUnit}, centre.z});
        }
        // Ties keep the hierarchy's order.
        auto inHierarchy = [&](const Placed& a, const Placed& b)
        { return HierarchyBefore(world, a.Owner->GetTransform(), b.Owner->GetTransform()); };
        InsertionSort(worldPanels,
                      [&](const Placed& a, const Placed& b) { return a.Depth != b.Depth ? a.Depth > b.Depth : inHierarchy(a, b); });
        InsertionSort(
            screenPanels, [&](const Placed& a, const Placed& b)
            { return a.Owner->SortingOrder != b.Owner->SortingOrder ? a.Owner->SortingOrder < b.Owner->SortingOrder : inHierarchy(a, b); });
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
        // An object without a RectTransform keeps the parent's area and scale, so its children are
        // placed as if it were not there.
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
                // Groups combine down the tree: two nested alphas of 0.5 give 0.25, and a flag
                // turned off by an ancestor cannot be turned on again below.
                frame.Alpha *= group->Alpha;
                frame.Blocks = frame.Blocks && group->BlocksRaycasts;
                frame.Interactable = frame.Interactable && group->Interactable;
            }
        }
        if (rect != nullptr)
        {
            const Rect& outer = parent.LocalArea;
            // Anchors are fractions of the parent area, and SizeDelta is added to the span between
            // them. In a parent 200 wide, with both anchors and the pivot at 0.5, a SizeDelta of
            // 100 and an AnchoredPosition of 10 put the pivot at 110 and the area from 60 to 160.
            glm::vec2 lower = outer.Min + outer.Size() * rect->AnchorMin;
            glm::vec2 upper = outer.Min + outer.Size() * rect->AnchorMax;
            glm::vec2 size = (upper - lower) + rect->SizeDelta;
            glm::vec2 pivot = lower + (upper - lower) * rect->Pivot + rect->AnchoredPosition;
            frame.LocalArea.Min = pivot - size * rect->Pivot;
            frame.LocalArea.Max = frame.LocalArea.Min + size;
            // This element's scale acts around its pivot, on top of its parents'.
            glm::vec3 own = object.GetTransform().LocalScale();
            glm::vec2 s(own.x, own.y);
            // The shift holds the pivot still: under an unscaled parent, a pivot at 110 and s = 2
            // give an offset of -110, so 110 stays at 110 while 60 to 160 becomes 10 to 210.
            frame.Offset = parent.Offset + parent.Scale * (pivot - pivot * s);
            frame.Scale = parent.Scale * s;
        }
        UiLayoutEntry entry;
        entry.Object = &object;
        entry.Owner = canvas;
        glm::vec2 a = frame.Offset + frame.Scale * frame.LocalArea.Min;
        glm::vec2 b = frame.Offset + frame.Scale * frame.LocalArea.Max;
        // A negative scale swaps the corners; min and max put them back in order.
        entry.CanvasArea = Rect{glm::min(a, b), glm::max(a, b)};
        // Canvas units (y up) to window pixels (y down).
        glm::vec2 topLeft = mapping.ToScreen({entry.CanvasArea.Min.x, entry.CanvasArea.Max.y});
        glm::vec2 bottomRight = mapping.ToScreen({entry.CanvasArea.Max.x, entry.CanvasArea.Min.y});
        entry.ScreenArea = Rect{topLeft, bottomRight};
        entry.Alpha = frame.Alpha;
        entry.Scale = frame.Scale;
        entry.BlocksRaycasts = frame.Blocks;
        entry.Interactable = frame.Interactable;
        // Added before the children, so they draw over it. Fully transparent elements are listed
        // too, and skipping them is up to whoever reads the list.
        entries.push_back(entry);
        for (Transform* child : object.GetTransform().Children())
            Walk(child->GetGameObject(), frame);
    }
}
