/*
 * Creates a rope from a template and returns it already tied between the weapon's anchor and the
 * given item. The result may be null, and the controller keeps no reference to the rope, so the
 * caller must hold it and destroy it.
 */
#include "game/hunting/RopeController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/hunting/RopeDrawer.h"

RopeDrawer* RopeController::RopeItem(Engine::Transform* ropedItem)
{
    auto* scenes = GetWorld().GetService<Engine::SceneManager>();
    Engine::GameObject* anchor = ropeAnchor.Get();
    // Incomplete setup returns null without a log entry, unlike a template that fails to give a
    // rope.
    if (scenes == nullptr || ropeDrawerPrefab.empty() || anchor == nullptr)
        return nullptr;
    Engine::GameObject* solver = ropeSolver.Get();
    std::string error;
    Engine::GameObject* copy = scenes->Instantiate(ropeDrawerPrefab, solver != nullptr ? &solver->GetTransform() : nullptr, &error);
    RopeDrawer* rope = copy != nullptr ? copy->GetComponent<RopeDrawer>() : nullptr;
    if (rope == nullptr)
    {
        Engine::Log::Error("RopeController - template " + ropeDrawerPrefab + " did not give a rope" + (error.empty() ? "" : ": " + error),
                           &GetGameObject());
        if (copy != nullptr)
            GetWorld().Destroy(copy);
        return nullptr;
    }
    Engine::Transform& from = anchor->GetTransform();
    copy->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    // Init puts the rope's ends on the two transforms and sets its first length.
    rope->Init(&from, ropedItem);
    return rope;
}
