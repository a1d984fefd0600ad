#include "game/hunting/HuntCatch.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "game/hunting/RopeDrawer.h"
#include "game/zombies/Zombie.h"

void HuntCatch::Reserve(size_t capacity)
{
    zombies.reserve(capacity);
    items.reserve(capacity);
    ropes.reserve(capacity);
}

void HuntCatch::AddZombie(Zombie& zombie) { zombies.emplace_back(&zombie); }

void HuntCatch::ConnectVisually(RopeDrawer* rope)
{
    if (rope != nullptr)
        ropes.emplace_back(rope);
}

void HuntCatch::ConnectPhysically(Engine::Rigidbody* body)
{
    if (body != nullptr)
        items.emplace_back(body);
}

void HuntCatch::Pull(glm::vec3 anchor, float strength) const
{
    for (const auto& held : items)
        if (Engine::Rigidbody* body = held.Get())
            body->AddForce((anchor - body->GetTransform().Position()) * strength, Engine::ForceMode::Force);
}

void HuntCatch::DropInto(std::vector<Zombie*>& out)
{
    out.clear();
    for (const auto& held : zombies)
        if (Zombie* zombie = held.Get())
        {
            zombie->GetTransform().SetParent(nullptr, true);  // out of any net
            out.push_back(zombie);
        }
    for (const auto& rope : ropes)
        if (RopeDrawer* line = rope.Get())
            line->Destroy();
    zombies.clear();
    ropes.clear();
    items.clear();
}
