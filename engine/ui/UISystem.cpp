#include "engine/ui/UISystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

#include <algorithm>

namespace Engine
{
    namespace
    {
        // Climbs from the hit object towards the root and stops at the first object with an active
        // Handler component, so a plain label inside a button resolves to the button. A null start
        // gives null, which Send accepts.
        template <class Handler>
        GameObject* FindHandler(GameObject* from, Handler** out = nullptr)
        {
            for (GameObject* at = from; at != nullptr;
                 at = at->GetTransform().Parent() ? &at->GetTransform().Parent()->GetGameObject() : nullptr)
            {
                for (const auto& component : at->Components())
                {
                    if (component->IsDestroyed() || !component->IsActiveAndEnabled())
                        continue;
                    if (auto* handler = dynamic_cast<Handler*>(component.get()))
                    {
                        if (out)
                            *out = handler;
                        return at;
                    }
                }
            }
            return nullptr;
        }

        // Calls each enabled Handler on the target object itself, without climbing; a null target,
        // as when nothing was hit, is skipped.
        template <class Handler, class Call>
        void Send(GameObject* target, Call call)
        {
            if (target == nullptr)
                return;
            for (const auto& component : target->Components())
                if (auto* handler = dynamic_cast<Handler*>(component.get()); handler != nullptr && component->IsActiveAndEnabled())
                    call(*handler);
        }

    }

    Graphic* UISystem::Raycast(World& world, glm::vec2 windowPixels) const
    {
        std::vector<Graphic*> hits = RaycastAll(world, windowPixels, true);
        return hits.empty() ? nullptr : hits.front();
    }

    std::vector<Graphic*> UISystem::RaycastAll(World& world, glm::vec2 windowPixels) const
    {
        return RaycastAll(world, windowPixels, false);
    }

    // Entries are stored in drawing order, so walking them backwards yields the topmost first. The
    // layout is rebuilt per call, which keeps the test in step with objects that moved since the
    // last one.
    std::vector<Graphic*> UISystem::RaycastAll(World& world, glm::vec2 windowPixels, bool firstOnly) const
    {
        layout.Build(world);
        std::vector<Graphic*> hits;
        const auto& entries = layout.Entries();
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        {
            if (!it->BlocksRaycasts || !it->ScreenArea.Contains(windowPixels))
                continue;
            for (const auto& component : it->Object->Components())
            {
                auto* graphic = dynamic_cast<Graphic*>(component.get());
                if (graphic == nullptr || !graphic->RaycastTarget || !graphic->IsActiveAndEnabled())
                    continue;
                hits.push_back(graphic);
                if (firstOnly)
                    return hits;
                // One graphic is enough per object, so an object with several is listed once.
                break;
            }
        }
        return hits;
    }

    // The returned reference lasts until a new pointer id grows the vector. Finished presses stay
    // listed for reuse, which is why PressedPointers counts Active instead of taking the size.
    UISystem::Press& UISystem::PressOf(int pointerId)
    {
        for (auto& press : presses)
            if (press.PointerId == pointerId)
                return press;
        presses.push_back(Press{});
        presses.back().PointerId = pointerId;
        return presses.back();
    }

    int UISystem::PressedPointers() const
    {
        int count = 0;
        for (const auto& press : presses)
            count += press.Active ? 1 : 0;
        return count;
    }

    void UISystem::BeginFrame(World& world)
    {
        Input* input = world.GetService<Input>();
        if (input == nullptr || input->PointerEvents().empty())
            return;
        for (const PointerEvent& event : input->PointerEvents())
        {
            Press& press = PressOf(event.PointerId);
            PointerEventData data;
            data.PointerId = event.PointerId;
            data.Position = event.Position;
            data.Delta = event.Delta;
            data.PressPosition = press.PressPosition;
            if (event.Phase == PointerPhase::Down)
            {
                Graphic* hit = Raycast(world, event.Position);
                GameObject* hitObject = hit != nullptr ? &hit->GetGameObject() : nullptr;
                press = Press{};
                press.PointerId = event.PointerId;
                press.Active = true;
                press.PressPosition = event.Position;
                data.PressPosition = event.Position;
                press.DownTarget = FindHandler<IPointerDownHandler>(hitObject);
                press.ClickTarget = FindHandler<IPointerClickHandler>(hitObject);
                press.DragTarget = FindHandler<IDragHandler>(hitObject);
                data.PressTarget = press.DownTarget.Get();
                // A press anywhere but the field or its digit pad ends the edit of a focused text field.
                for (int s = 0; s < world.SceneCount(); ++s)
                    for (GameObject* root : world.GetSceneAt(s)->RootObjects())
                        for (InputField* field : root->GetComponentsInChildren<InputField>())
                            if (field->IsFocused() && !field->KeepsFocusFor(press.ClickTarget.Get()))
                                field->EndEdit();
                Send<IPointerDownHandler>(press.DownTarget.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
            }
            else if (event.Phase == PointerPhase::Move)
            {
                if (!press.Active)
                    continue;
                if (!press.Dragging && glm::length(event.Position - press.PressPosition) >= DragThreshold)
                {
                    press.Dragging = true;
                    data.Dragging = true;
                    Send<IBeginDragHandler>(press.DragTarget.Get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
                }
                data.Dragging = press.Dragging;
                if (press.Dragging)
                    Send<IDragHandler>(press.DragTarget.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
            }
            else
            {
                if (!press.Active)
                    continue;
                data.Dragging = press.Dragging;
                Send<IPointerUpHandler>(press.DownTarget.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
                if (press.Dragging)
                    Send<IEndDragHandler>(press.DragTarget.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
                Graphic* hit = Raycast(world, event.Position);
                GameObject* releaseClick = FindHandler<IPointerClickHandler>(hit != nullptr ? &hit->GetGameObject() : nullptr);
                if (releaseClick != nullptr && releaseClick == press.ClickTarget.Get())
                    Send<IPointerClickHandler>(releaseClick, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
                press.Active = false;
            }
        }
    }
}
