#include "game/zombies/Zombie.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/ProjectSettings.h"
#include "engine/tween/Tweens.h"
#include "game/hud/HuntZoneUI.h"
#include "game/hud/LevelUI.h"
#include "game/zombies/TasteDataProvider.h"
#include "game/zombies/ZombieAnimationController.h"
#include "game/zombies/ZombieAttack.h"
#include "game/zombies/ZombieBehaviour.h"
#include "game/zombies/ZombieManager.h"
#include "game/zombies/ZombieUI.h"

namespace
{
    // Falls back to 0 when the settings or the layer are missing; only a name other than Default
    // is worth a warning then.
    int LayerNumber(Engine::World& world, const char* name)
    {
        if (auto* settings = world.GetService<Engine::ProjectSettings>())
            if (auto index = settings->LayerIndex(name))
                return *index;
        if (std::string(name) != "Default")
            Engine::Log::Warning(std::string("Zombie - the project has no layer named ") + name + "; using Default");
        return 0;
    }
}

void Zombie::Reflect(Engine::TypeBuilder<Zombie>& type)
{
    type.Field("behaviour", &Zombie::behaviour)
        .Field("animationController", &Zombie::animationController)
        .Field("zombieAttack", &Zombie::zombieAttack)
        .Field("zombieUI", &Zombie::zombieUI)
        .Field("col", &Zombie::col)
        .Field("mainRB", &Zombie::mainRB)
        .Field("hipRB", &Zombie::hipRB)
        .Field("ropeAnchors", &Zombie::ropeAnchors)
        .Field("shellShrinkDuration", &Zombie::shellShrinkDuration);
}

// Only fills gaps: a hip or anchors already set win over the ones passed in.
void Zombie::SetBody(Engine::Rigidbody* hip, std::vector<Engine::Ref<Engine::Rigidbody>> anchors)
{
    if (hipRB.Get() == nullptr)
        hipRB = Engine::Ref<Engine::Rigidbody>(hip);
    if (ropeAnchors.empty())
        ropeAnchors = std::move(anchors);
}

Engine::Transform* Zombie::HipTransform() const
{
    Engine::Rigidbody* hip = hipRB.Get();
    return hip != nullptr ? &hip->GetTransform() : nullptr;
}

void Zombie::Init(ZombieManager* zombieManager, Taste taste, ZoneBounds* bounds)
{
    // Made once, hunted later: room for the listeners of its death (the manager, a hunter on its
    // trail) and for the harpoons that stick in its anchors, so the hunt allocates nothing.
    OnDeath.Reserve(DeathListeners);
    for (const auto& anchor : ropeAnchors)
        if (Engine::Rigidbody* body = anchor.Get())
            body->GetTransform().ReserveChildren(body->GetTransform().ChildCount() + HarpoonsPerAnchor);
    if (ZombieBehaviour* brain = behaviour.Get())
        brain->Init(this, zombieManager, bounds);
    if (ZombieAnimationController* animation = animationController.Get())
        animation->TurnRagDoll(false);
    zombieTaste = taste;
    if (taste == Taste::Giant)
        level = giantLevel;
    else
    {
        ::TasteDataProvider* tastes = zombieManager != nullptr ? zombieManager->Tastes() : nullptr;
        level = tastes != nullptr ? tastes->GetLevel(taste) : 0;
    }
    if (::ZombieUI* ui = zombieUI.Get())
        ui->SetLevelText(level);
    defaultLayerHash = LayerNumber(GetWorld(), "Default");
    facilitiesLayerHash = LayerNumber(GetWorld(), "Facilities");
    if (ZombieAttack* attack = zombieAttack.Get())
        attack->Init(this, zombieManager);
    if (ZombieAnimationController* animation = animationController.Get())
        animation->SetTaste(taste);
}

Engine::Rigidbody* Zombie::GetRopeAnchor()
{
    // One live anchor at random, picked by counting rather than from a list made each shot.
    int live = 0;
    for (const auto& anchor : ropeAnchors)
        live += anchor.Get() != nullptr ? 1 : 0;
    if (live == 0)
        return hipRB.Get();
    int pick = GetWorld().GetRandom().Range(0, live);
    for (const auto& anchor : ropeAnchors)
        if (Engine::Rigidbody* body = anchor.Get(); body != nullptr && pick-- == 0)
            return body;
    return hipRB.Get();
}

void Zombie::MarkAim()
{
    if (::ZombieUI* ui = zombieUI.Get())
        ui->ShowAimIcon();
}

void Zombie::UnMarkAim()
{
    if (::ZombieUI* ui = zombieUI.Get())
        ui->HideAimIcon();
}

void Zombie::MarkLevel()
{
    if (::ZombieUI* ui = zombieUI.Get())
        ui->ShowLevelIcon();
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        if (HuntZoneUI* huntZone = hud->GetHuntZoneUI())
            huntZone->BounceLevelIcon();
}

void Zombie::UnMarkLevel()
{
    if (::ZombieUI* ui = zombieUI.Get())
        ui->HideLevelIcon();
}

void Zombie::AlignRagDoll()
{
    Engine::Transform* hip = HipTransform();
    if (hip == nullptr)
        return;
    // A headless run writes the animated pose only when it is read.
    Engine::Animator::FlushPoseOf(*hip);
    glm::vec3 position = hip->Position();
    glm::quat rotation = hip->Rotation();
    GetTransform().SetPositionAndRotation(position, rotation);
    hip->SetLocalPosition(glm::vec3(0.0f));
    hip->SetLocalEulerAngles(glm::vec3(0.0f));
}

void Zombie::SetLayer(int layer)
{
    GetGameObject().SetLayer(layer);
    if (ZombieAnimationController* animation = animationController.Get())
        animation->SetRagDollLayer(layer);
}

void Zombie::Kill()
{
    // A repeated call stops here, so OnDeath fires once per zombie.
    if (killed)
        return;
    killed = true;
    // Out of the layer sight triggers and nets look for. The rag doll keeps its own layer: on
    // "Default" its bones, pulled to the hunter by the rope, would shove the character.
    GetGameObject().SetLayer(defaultLayerHash);
    if (ZombieBehaviour* brain = behaviour.Get())
        brain->Kill();
    if (::ZombieUI* ui = zombieUI.Get())
    {
        ui->HideQuestionIcon();
        ui->HideAimIcon();
    }
    UnMarkLevel();
    if (Engine::Collider* collider = col.Get())
        collider->SetEnabled(false);
    if (Engine::Rigidbody* body = mainRB.Get())
        body->SetIsKinematic(true);
    if (ZombieAttack* attack = zombieAttack.Get())
        attack->SetEnabled(false);
    // Raised last, so listeners find the zombie already marked dead, with its collider and attack
    // switched off.
    OnDeath.Invoke(*this);
}

void Zombie::OnHarpooned(glm::vec3 hitDirection, Engine::GameObject* harpoon, ShellGiveBack giveBack)
{
    shell = Engine::Ref<Engine::GameObject>(harpoon);
    giveBackShell = std::move(giveBack);
    if (ZombieAnimationController* animation = animationController.Get())
        animation->TurnRagDoll(true);
    if (Engine::Rigidbody* hip = hipRB.Get())
        hip->AddForce(hitDirection, Engine::ForceMode::Impulse);
    if (ZombieAnimationController* animation = animationController.Get())
    {
        animation->PlayReceiveDamage(hitDirection);
        animation->TurnBloodTrail(true);
    }
}

void Zombie::OnNet()
{
    // Must precede the kinematic setting below, so that the rag doll switch cannot override it.
    if (ZombieAnimationController* animation = animationController.Get())
        animation->TurnRagDoll(true);
    // The net carries the body.
    if (Engine::Rigidbody* hip = hipRB.Get())
        hip->SetIsKinematic(true);
    if (ZombieAnimationController* animation = animationController.Get())
        animation->TurnBloodTrail(true);
}

void Zombie::RemoveShell()
{
    Engine::GameObject* stuck = shell.Get();
    if (stuck == nullptr)
        return;
    Engine::Tweens::Kill(stuck);
    auto shrink = Engine::Tweens::Scale(stuck->GetTransform(), 0.0f, shellShrinkDuration);
    shrink->SetEase(Engine::Ease::InCubic);
    Engine::Ref<Zombie> self(this);
    Engine::Ref<Engine::GameObject> held(stuck);
    shrink->OnComplete(
        [self, held]
        {
            Zombie* zombie = self.Get();
            const bool ours = zombie != nullptr && zombie->shell.Get() == held.Get();
            if (Engine::GameObject* live = held.Get())
            {
                if (ours && zombie->giveBackShell)
                    zombie->giveBackShell(*live);
                else
                    live->GetWorld().Destroy(live);
            }
            if (ours)
            {
                zombie->shell = nullptr;
                zombie->giveBackShell = nullptr;
            }
        });
}

void Zombie::Stack()
{
    RemoveShell();
    if (ZombieAnimationController* animation = animationController.Get())
        animation->TurnBloodTrail(false);
    // Aligns while the rag doll is still on, so the root takes over the place where the body lies.
    AlignRagDoll();
    if (ZombieAnimationController* animation = animationController.Get())
        animation->TurnRagDoll(false);
}

void Zombie::OnCollector()
{
    RemoveShell();
    AlignRagDoll();
    if (ZombieAnimationController* animation = animationController.Get())
        animation->TurnRagDoll(true);
    // Moves the root and the rag doll together, whereas Kill changes the root's layer alone.
    SetLayer(facilitiesLayerHash);
}

void Zombie::OnExtractor()
{
    AlignRagDoll();
    if (ZombieAnimationController* animation = animationController.Get())
        animation->PlayOnExtracted();
}

// Destroys the whole game object, this component included, so the zombie must not be used
// afterwards.
void Zombie::OnJuiced() { GetWorld().Destroy(&GetGameObject()); }
