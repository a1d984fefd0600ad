#include "game/hunting/HarpoonAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tweens.h"

Engine::Transform* HarpoonAnimator::RopeAnchor() const
{
    Engine::GameObject* shell = activeShell.Get();
    return shell != nullptr ? &shell->GetTransform() : nullptr;
}

Engine::GameObject* HarpoonAnimator::SpawnShell()
{
    auto* scenes = GetWorld().GetService<Engine::SceneManager>();
    Engine::GameObject* holder = shellHolder.Get();
    Engine::Transform* parent = holder != nullptr ? &holder->GetTransform() : nullptr;
    Engine::GameObject* shell = nullptr;
    while (shell == nullptr && !spareShells.empty())
    {
        shell = spareShells.back().Get();
        spareShells.pop_back();
    }
    std::string error;
    if (shell != nullptr)
    {
        Engine::Object::SkipInstanceIDs(idsPerShell);
        Engine::Tweens::Kill(shell);
        shell->GetTransform().SetParent(parent, false);
        shell->GetTransform().SetLocalScale(shellScale);
        shell->SetActive(true);
    }
    else if (scenes != nullptr && !shellPrefab.empty())
    {
        const int32_t firstId = Engine::Object::NextInstanceID();
        shell = scenes->Instantiate(shellPrefab, parent, &error);
        if (shell != nullptr)
        {
            idsPerShell = Engine::Object::NextInstanceID() - firstId;
            shellScale = shell->GetTransform().LocalScale();
        }
    }
    if (shell == nullptr)
    {
        Engine::Log::Error("HarpoonAnimator - no shell from template '" + shellPrefab + "'" + (error.empty() ? "" : ": " + error),
                           &GetGameObject());
        activeShell = nullptr;
        return nullptr;
    }
    Engine::Transform& stay = shellStayPosition.Get() != nullptr ? shellStayPosition->GetTransform() : GetTransform();
    shell->GetTransform().SetPositionAndRotation(stay.Position(), stay.Rotation());
    activeShell = Engine::Ref<Engine::GameObject>(shell);
    return shell;
}

void HarpoonAnimator::InstantReload() { SpawnShell(); }

void HarpoonAnimator::GiveBackShell(Engine::GameObject& shell)
{
    shell.SetActive(false);
    Engine::GameObject* holder = shellHolder.Get();
    shell.GetTransform().SetParent(holder != nullptr ? &holder->GetTransform() : nullptr, false);
    spareShells.emplace_back(&shell);
}

void HarpoonAnimator::Reload()
{
    Engine::GameObject* shell = SpawnShell();
    if (shell == nullptr)
        return;
    NewRope();
    Engine::Transform& transform = shell->GetTransform();
    // Size and rest position are read before they are overwritten below, because they are the
    // values the tweens must end on.
    const glm::vec3 size = transform.LocalScale();
    const glm::vec3 rest = transform.LocalPosition();
    transform.SetLocalScale(glm::vec3(0.0f));
    Engine::Tweens::Scale(transform, size, reloadDuration)->SetEase(reloadScaleCurve);
    if (Engine::GameObject* spawn = shellSpawnPosition.Get())
    {
        // The marker's local position is copied as it is, so it matches the marker's place only if
        // marker and shell share a parent space.
        transform.SetLocalPosition(spawn->GetTransform().LocalPosition());
        Engine::Tweens::LocalMove(transform, rest, reloadDuration)->SetEase(reloadPositionCurve);
    }
}

void HarpoonAnimator::PlayFeedback()
{
    if (Engine::FeedbackPlayer* feedback = onShotFeedback.Get())
        feedback->Play();
}

void HarpoonAnimator::PlayShot(Engine::Transform* target, HitCallback onHit)
{
    Engine::GameObject* shell = activeShell.Get();
    if (shell == nullptr || target == nullptr)
        return;
    // Copied before Reload asks for a new rope, so the callback gets the rope that belongs to this
    // shot.
    Engine::Ref<RopeDrawer> rope = activeRopeDrawer;
    // A quick shot can come while the reload tweens are still moving this shell, and they would
    // compete with the flight for its local position.
    Engine::Tweens::Kill(shell, true);
    Engine::Transform& transform = shell->GetTransform();
    transform.SetParent(target, true);
    // The shell is now a child of the target, so local zero is the target's own position and the
    // flight follows it even while it moves.
    Engine::Tweens::LocalMove(transform, glm::vec3(0.0f), shotDuration)
        ->SetEase(shotCurve)
        .OnComplete(
            [rope, onHit = std::move(onHit)]
            {
                if (onHit)
                    onHit(rope.Get());
            });
    PlayFeedback();
    // Comes last because it replaces the active shell and rope that this method has just used.
    Reload();
}

void HarpoonAnimator::PlayRicochet(Engine::Transform* target)
{
    Engine::GameObject* shell = activeShell.Get();
    if (shell == nullptr || target == nullptr)
        return;
    Engine::Ref<RopeDrawer> rope = activeRopeDrawer;
    Engine::Tweens::Kill(shell, true);
    Engine::Transform& transform = shell->GetTransform();
    Engine::Transform* home = transform.Parent();
    const glm::vec3 restPosition = transform.LocalPosition();
    const glm::quat restRotation = transform.LocalRotation();
    transform.SetParent(target, true);

    // Lands around the place the shell left from, not around the zombie.
    Engine::Random& random = GetWorld().GetRandom();
    glm::vec3 offset;
    do
        offset = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    while (glm::dot(offset, offset) > 1.0f);
    glm::vec3 landing = transform.Position() + ricochetDistance * offset;
    landing.y = ricochetElevation;
    lastRicochetPoint = landing;

    Engine::Ref<Engine::GameObject> held(shell);
    Engine::Ref<Engine::GameObject> parent(home != nullptr ? &home->GetGameObject() : nullptr);
    Engine::Ref<HarpoonAnimator> self(this);
    const std::string particle = ricochetParticle;
    auto sequence = Engine::Tweens::CreateSequence();
    sequence->SetTarget(shell);
    sequence->Append(
        Engine::Tweens::LocalMove(transform, glm::vec3(0.0f), ricochetFlyDuration)->SetEase(ricochetFlyCurve).shared_from_this());
    sequence->AppendCallback(
        [held, particle]
        {
            Engine::GameObject* live = held.Get();
            if (live == nullptr)
                return;
            live->GetTransform().SetParent(nullptr, true);
            if (particle.empty())
                return;
            if (auto* scenes = live->GetWorld().GetService<Engine::SceneManager>())
                if (Engine::GameObject* puff = scenes->Instantiate(particle))
                    puff->GetTransform().SetPositionAndRotation(live->GetTransform().Position(), glm::quat(1, 0, 0, 0));
        });
    sequence->Append(Engine::Tweens::Jump(transform, landing, ricochetBouncePower, 1, ricochetBounceDuration)
                         ->SetEase(ricochetBounceCurve)
                         .shared_from_this());
    sequence->Join(Engine::Tweens::Rotate(transform, ricochetGroundRotation, ricochetBounceDuration, Engine::RotateMode::Euler)
                       ->SetEase(ricochetBounceCurve)
                       .shared_from_this());
    sequence->AppendInterval(ricochetGroundDuration);
    sequence->AppendCallback(
        [held, parent]
        {
            if (Engine::GameObject* live = held.Get())
            {
                Engine::GameObject* back = parent.Get();
                live->GetTransform().SetParent(back != nullptr ? &back->GetTransform() : nullptr, true);
            }
        });
    sequence->Append(
        Engine::Tweens::LocalMove(transform, restPosition, ricochetReturnDuration)->SetEase(ricochetReturnCurve).shared_from_this());
    sequence->Join(
        Engine::Tweens::LocalRotate(transform, restRotation, ricochetReturnDuration)->SetEase(ricochetReturnCurve).shared_from_this());
    sequence->AppendCallback(
        [held, rope, self]
        {
            if (RopeDrawer* line = rope.Get())
                line->Destroy();
            if (Engine::GameObject* live = held.Get())
            {
                if (HarpoonAnimator* harpoon = self.Get())
                    harpoon->GiveBackShell(*live);
                else
                    live->GetWorld().Destroy(live);
            }
        });
    PlayFeedback();
    Reload();
}
