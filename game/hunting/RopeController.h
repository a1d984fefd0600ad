#pragma once

#include "engine/scene/ComponentRegistry.h"

#include <cstdint>
#include <string>
#include <vector>

class RopeDrawer;

// Makes the ropes of a weapon: each starts at the weapon's rope anchor and ends on a roped item.
class RopeController : public Engine::Component
{
public:
    // A rope from ropeAnchor to ropedItem, under the solver object: one given back earlier when
    // there is one, else a new one.
    RopeDrawer* RopeItem(Engine::Transform* ropedItem);
    // Takes a rope that is done with back, switched off, for the next RopeItem.
    void Release(RopeDrawer& rope);
    size_t SpareCount() const { return spareRopes.size(); }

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
    std::vector<Engine::Ref<RopeDrawer>> spareRopes;
    // Ids a new rope takes; a reused one skips them, so objects made later keep the ids they
    // would have had.
    int32_t idsPerRope = 0;
};
