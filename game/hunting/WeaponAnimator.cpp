#include "game/hunting/WeaponAnimator.h"

#include "engine/core/GameObject.h"

void WeaponAnimator::NewRope()
{
    ::RopeController* ropes = ropeController.Get();
    activeRopeDrawer = Engine::Ref<RopeDrawer>(ropes != nullptr ? ropes->RopeItem(RopeAnchor()) : nullptr);
}

void WeaponAnimator::Equip()
{
    // One rope to the loaded projectile: a second Equip replaces it rather than doubling it.
    UnEquip();
    NewRope();
}

void WeaponAnimator::UnEquip()
{
    if (RopeDrawer* rope = activeRopeDrawer.Get())
        rope->Destroy();
    activeRopeDrawer = nullptr;
}

void WeaponAnimator::ShowModel(bool on)
{
    if (Engine::GameObject* shown = model.Get())
        shown->SetActive(on);
}
