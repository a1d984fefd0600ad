#pragma once

#include "engine/core/InlineFunction.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/hunting/RopeController.h"
#include "game/hunting/RopeDrawer.h"

// Base of the two weapon animators: keeps the rope from the weapon to its loaded projectile.
class WeaponAnimator : public Engine::Component
{
public:
    // Called with the rope tied to the projectile when it arrives.
    using HitCallback = Engine::InlineFunction<void(RopeDrawer*)>;

    void Init() { InstantReload(); }
    // A fresh rope from the weapon to the loaded projectile.
    void Equip();
    void UnEquip();
    // The weapon's own model, shown only while it is the one in hand.
    void ShowModel(bool on);

    virtual Engine::Transform* RopeAnchor() const = 0;
    virtual void Reload() = 0;
    virtual void InstantReload() = 0;
    virtual void PlayShot(Engine::Transform* target, HitCallback onHit) = 0;

    RopeDrawer* ActiveRopeDrawer() const { return activeRopeDrawer.Get(); }
    ::RopeController* RopeController() const { return ropeController.Get(); }

    template <class T>
    static void ReflectWeapon(Engine::TypeBuilder<T>& type)
    {
        type.Field("ropeController", &WeaponAnimator::ropeController).Field("model", &WeaponAnimator::model);
    }

protected:
    void NewRope();

    Engine::Ref<::RopeController> ropeController;
    Engine::Ref<RopeDrawer> activeRopeDrawer;
    Engine::Ref<Engine::GameObject> model;
};
