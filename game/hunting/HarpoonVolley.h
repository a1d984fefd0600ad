#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <vector>

namespace Engine
{
    class Component;
    class GameObject;
    class Rigidbody;
}
class HarpoonAnimator;
class HuntCatch;
class HuntSight;
class RopeDrawer;
class Zombie;

// A harpoon volley: one shell for each zombie in sight, first come first, as far as the
// ammunition goes. A shell bounces off a zombie too strong to catch; one that holds drags its
// zombie home on a rope. The launcher and the push are the hunter's fields.
class HarpoonVolley
{
public:
    HarpoonVolley(const Engine::Ref<HarpoonAnimator>& launcher, const float& pushPower, HuntSight& sight, HuntCatch& carried,
                  Engine::Event<Zombie&>& onKill)
        : launcher(launcher), pushPower(pushPower), sight(sight), carried(carried), onKill(onKill)
    {
    }

    // The hunter: shells are pushed away from it, and a shell landing after it is gone holds nothing.
    void Init(Engine::Component& hunter);
    void Fire(int& ammo, int hunterLevel);

private:
    void Shoot(Zombie& zombie, int& ammo);
    void Hit(Zombie& zombie, RopeDrawer* rope, Engine::Rigidbody* bone, Engine::GameObject* shell);
    // A spent shell goes back to the launcher, or is destroyed when the launcher is gone.
    void GiveBack(Engine::GameObject& shell);

    const Engine::Ref<HarpoonAnimator>& launcher;
    const float& pushPower;
    HuntSight& sight;
    HuntCatch& carried;
    Engine::Event<Zombie&>& onKill;
    Engine::Ref<Engine::Component> owner;
    std::vector<Zombie*> volley;
};
