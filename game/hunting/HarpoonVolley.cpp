#include "game/hunting/HarpoonVolley.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/hunting/HarpoonAnimator.h"
#include "game/hunting/HuntCatch.h"
#include "game/hunting/HuntSight.h"
#include "game/hunting/RopeDrawer.h"
#include "game/zombies/Zombie.h"

#include <algorithm>

void HarpoonVolley::Init(Engine::Component& hunter)
{
    owner = Engine::Ref<Engine::Component>(&hunter);
    volley.reserve(16);
}

void HarpoonVolley::Fire(int& ammo, int hunterLevel)
{
    sight.PruneGone();
    const std::vector<Engine::Ref<Zombie>>& inSight = sight.Zombies();
    const size_t n = std::min(static_cast<size_t>(std::max(ammo, 0)), inSight.size());
    volley.clear();
    for (size_t i = 0; i < n; ++i)
        volley.push_back(inSight[i].Get());
    for (Zombie* zombie : volley)
    {
        if (zombie->Level() > hunterLevel)
        {
            if (HarpoonAnimator* harpoon = launcher.Get())
                harpoon->PlayRicochet(&zombie->GetTransform());
        }
        else
            Shoot(*zombie, ammo);
    }
    volley.clear();
}

void HarpoonVolley::Shoot(Zombie& zombie, int& ammo)
{
    --ammo;
    Engine::Rigidbody* anchor = zombie.GetRopeAnchor();
    HarpoonAnimator* harpoon = launcher.Get();
    if (harpoon == nullptr || anchor == nullptr)
        return;
    Engine::Ref<Engine::GameObject> shell(harpoon->ActiveShell());
    Engine::Ref<Zombie> caught(&zombie);
    Engine::Ref<Engine::Rigidbody> bone(anchor);
    Engine::Ref<Engine::Component> hunter = owner;
    harpoon->PlayShot(&anchor->GetTransform(),
                      [this, hunter, caught, bone, shell](RopeDrawer* rope)
                      {
                          Zombie* zombie = caught.Get();
                          // Caught by someone else while the shell flew: the shell and its rope have nothing to hold.
                          if (hunter.Get() == nullptr || zombie == nullptr || zombie->IsDead())
                          {
                              if (rope != nullptr)
                                  rope->Destroy();
                              if (Engine::GameObject* stuck = shell.Get())
                              {
                                  if (hunter.Get() != nullptr)
                                      GiveBack(*stuck);
                                  else
                                      stuck->GetWorld().Destroy(stuck);
                              }
                              return;
                          }
                          Hit(*zombie, rope, bone.Get(), shell.Get());
                      });
}

void HarpoonVolley::GiveBack(Engine::GameObject& shell)
{
    if (HarpoonAnimator* harpoon = launcher.Get())
        harpoon->GiveBackShell(shell);
    else
        shell.GetWorld().Destroy(&shell);
}

void HarpoonVolley::Hit(Zombie& zombie, RopeDrawer* rope, Engine::Rigidbody* bone, Engine::GameObject* shell)
{
    glm::vec3 direction = zombie.GetTransform().Position() - owner->GetTransform().Position();
    const float length = glm::length(direction);
    direction = length < 0.00001f ? glm::vec3(0.0f) : direction / length;
    zombie.Kill();
    Engine::Ref<HarpoonAnimator> harpoon(launcher.Get());
    zombie.OnHarpooned(direction * pushPower, shell,
                       [harpoon](Engine::GameObject& spent)
                       {
                           if (HarpoonAnimator* owner = harpoon.Get())
                               owner->GiveBackShell(spent);
                           else
                               spent.GetWorld().Destroy(&spent);
                       });
    carried.AddZombie(zombie);
    carried.ConnectVisually(rope);
    carried.ConnectPhysically(bone);
    sight.Forget(zombie);
    onKill.Invoke(zombie);
}
