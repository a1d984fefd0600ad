#include "game/hunting/RopeDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/foundation/Extensions.h"

#include <algorithm>

void RopeDrawer::Awake()
{
    // The drawer steps the rope itself, so the strand is drawn from this frame's points.
    if (Engine::Rope* rope = ropeActor.Get())
        rope->SetEnabled(false);
    if (Engine::LineRenderer* strand = line.Get())
        strand->SetEnabled(false);
}

void RopeDrawer::Init(Engine::Transform* originAnchor, Engine::Transform* targetAnchor)
{
    if (Engine::GameObject* origin = originAttachment.Get())
        Extensions::SetToParent(origin->GetTransform(), originAnchor);
    if (Engine::GameObject* target = targetAttachment.Get())
        Extensions::SetToParent(target->GetTransform(), targetAnchor);
    Engine::Rope* rope = ropeActor.Get();
    if (rope == nullptr)
        return;
    Engine::GameObject* origin = originAttachment.Get();
    Engine::GameObject* target = targetAttachment.Get();
    if (origin != nullptr && target != nullptr)
        rope->SetLength(std::max(minLength, glm::distance(origin->GetTransform().Position(), target->GetTransform().Position()) * slack));
    rope->SetAnchors(origin, target);
    simulating = origin != nullptr && target != nullptr;
}

void RopeDrawer::LateUpdate()
{
    Engine::Rope* rope = ropeActor.Get();
    Engine::LineRenderer* strand = line.Get();
    Engine::GameObject* origin = originAttachment.Get();
    Engine::GameObject* target = targetAttachment.Get();
    // An end whose anchor went away leaves nothing to draw.
    if (!simulating || rope == nullptr || origin == nullptr || target == nullptr)
    {
        if (strand != nullptr && strand->Enabled())
            strand->SetEnabled(false);
        return;
    }
    // The strand is only a picture.
    if (!GetWorld().DrawsFrames())
        return;
    const float span = glm::distance(origin->GetTransform().Position(), target->GetTransform().Position());
    rope->SetLength(std::max(minLength, span * slack));
    rope->Simulate(GetWorld().GetTime().DeltaTime());
    if (strand == nullptr)
        return;
    const auto& points = rope->Points();
    strand->Points.assign(points.begin(), points.end());  // same size every frame: no new memory
    if (!strand->Enabled() && !points.empty())
        strand->SetEnabled(true);
}

void RopeDrawer::Destroy() { GetWorld().Destroy(&GetGameObject()); }

void RopeDrawer::OnDestroy()
{
    // The attachments ride on other objects; they belong to this rope all the same.
    for (Engine::GameObject* end : {originAttachment.Get(), targetAttachment.Get()})
        if (end != nullptr && !end->IsDestroyed())
            GetWorld().Destroy(end);
}
