/*
 * Builds a character body in code at wake-up and hangs it under this object, unless a model is
 * already assigned.
 */
#include "game/visuals/CharacterModel.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/CharacterKit.h"

void CharacterModel::Awake()
{
    if (model.Get() != nullptr)
        return;
    Engine::CharacterStyle style = zombie ? Engine::CharacterKit::ZombieStyle() : Engine::CharacterKit::HumanoidStyle();
    // The kit's style is the base, and the six fields set here override it.
    style.Height = height;
    style.Bulk = bulk;
    style.Shirt = shirt;
    style.Pants = pants;
    style.Skin = skin;
    style.Hair = hair;
    Engine::GameObject* built = Engine::CharacterKit::Build(GetWorld(), style, GetGameObject().Name() + "Model");
    built->SetLayer(GetGameObject().Layer());
    built->GetTransform().SetParent(&GetTransform(), false);
    // Kept in a Ref, which also makes a second Awake return early.
    model = Engine::Ref<Engine::GameObject>(built);
    // The animator may have woken first, before there were bones to drive.
    if (auto* animator = GetGameObject().GetComponentInParent<Engine::Animator>())
        animator->Rebind();
}
