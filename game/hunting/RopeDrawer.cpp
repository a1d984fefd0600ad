#include "game/hunting/RopeDrawer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/foundation/Extensions.h"
#include "game/hunting/RopeController.h"

#include <algorithm>

void RopeDrawer::Awake()
{
    auto remember = [](Engine::GameObject* end, Home& home)
    {
        if (end == nullptr)
            return;
        const Engine::Transform& transform = end->GetTransform();
        home = Home{transform.LocalPosition(), transform.LocalRotation(), transform.LocalScale()};
    };
    remember(originAttachment.Get(), originHome);
    remember(targetAttachment.Get(), targetHome);
    // The drawer steps the rope itself, so the strand is drawn from this frame's points.
    if (Engine::Rope* rope = ropeActor.Get())
        rope->SetEnabled(false);
    if (Engine::LineRenderer* strand = line.Get())
        strand->SetEnabled(false);
}

void RopeDrawer::Init(Engine::Transform* originAnchor, Engine::Transform* targetAnchor)
{
    // Both ends must sit on their anchors before the distance between them is measured below.
    if (Engine::GameObject* origin = originAttachment.Get())
        Extensions::SetToParent(origin->GetTransform(), originAnchor);
    if (Engine::GameObject* target = targetAttachment.Get())
        Extensions::SetToParent(target->GetTransform(), targetAnchor);
    Engine::Rope* rope = ropeActor.Get();
    if (rope == nullptr)
        return;
    Engine::GameObject* origin = originAttachment.Get();
    Engine::GameObject* target = targetAttachment.Get();
    // With the default slack a span of 5 gives a length of 5.4; a span of 0.1 gives 0.108 and is
    // raised to the minimum of 0.2.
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

void RopeDrawer::SetOwner(RopeController* controller) { owner = Engine::Ref<RopeController>(controller); }

void RopeDrawer::Destroy()
{
    RopeController* pool = owner.Get();
    if (pool != nullptr && originAttachment.Get() != nullptr && targetAttachment.Get() != nullptr && !GetGameObject().IsDestroyed())
        pool->Release(*this);
    else
        GetWorld().Destroy(&GetGameObject());
}

void RopeDrawer::ResetForReuse()
{
    simulating = false;
    auto bringHome = [this](Engine::GameObject* end, const Home& home)
    {
        if (end == nullptr)
            return;
        Engine::Transform& transform = end->GetTransform();
        transform.SetParent(&GetTransform(), false);
        transform.SetLocalPosition(home.position);
        transform.SetLocalRotation(home.rotation);
        transform.SetLocalScale(home.scale);
    };
    bringHome(originAttachment.Get(), originHome);
    bringHome(targetAttachment.Get(), targetHome);
    if (Engine::Rope* rope = ropeActor.Get())
        rope->SetAnchors(nullptr, nullptr);
    if (Engine::LineRenderer* strand = line.Get())
    {
        strand->SetEnabled(false);
        strand->Points.clear();
    }
}

void RopeDrawer::OnDestroy()
{
    // The attachments ride on other objects; they belong to this rope all the same.
    for (Engine::GameObject* end : {originAttachment.Get(), targetAttachment.Get()})
        if (end != nullptr && !end->IsDestroyed())
            GetWorld().Destroy(end);
}
