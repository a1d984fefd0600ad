#pragma once

#include "engine/scene/ComponentRegistry.h"

#include <string>

class RopeDrawer;

// Makes the ropes of a weapon: each starts at the weapon's rope anchor and ends on a roped item.
class RopeController : public Engine::Component
{
public:
    // A fresh rope from ropeAnchor to ropedItem, under the solver object.
    RopeDrawer* RopeItem(Engine::Transform* ropedItem);

    Engine::GameObject* RopeAnchor() const { return ropeAnchor.Get(); }

    static void Reflect(Engine::TypeBuilder<RopeController>& type)
    {
        type.Field("ropeDrawerPrefab", &RopeController::ropeDrawerPrefab)
            .Field("ropeAnchor", &RopeController::ropeAnchor)
            .Field("ropeSolver", &RopeController::ropeSolver);
    }

private:
    std::string ropeDrawerPrefab;
    Engine::Ref<Engine::GameObject> ropeAnchor;
    Engine::Ref<Engine::GameObject> ropeSolver;
};
