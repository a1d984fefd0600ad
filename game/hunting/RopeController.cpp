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
    if (scenes == nullptr || ropeDrawerPrefab.empty() || anchor == nullptr)
        return nullptr;
    Engine::GameObject* solver = ropeSolver.Get();
    RopeDrawer* rope = nullptr;
    while (rope == nullptr && !spareRopes.empty())
    {
        rope = spareRopes.back().Get();
        spareRopes.pop_back();
    }
    if (rope != nullptr)
    {
        Engine::Object::SkipInstanceIDs(idsPerRope);
        rope->GetTransform().SetParent(solver != nullptr ? &solver->GetTransform() : nullptr, false);
        rope->GetGameObject().SetActive(true);
    }
    else
    {
        std::string error;
        const int32_t firstId = Engine::Object::NextInstanceID();
        Engine::GameObject* copy = scenes->Instantiate(ropeDrawerPrefab, solver != nullptr ? &solver->GetTransform() : nullptr, &error);
        rope = copy != nullptr ? copy->GetComponent<RopeDrawer>() : nullptr;
        if (rope == nullptr)
        {
            Engine::Log::Error("RopeController - template " + ropeDrawerPrefab + " did not give a rope" +
                                   (error.empty() ? "" : ": " + error),
                               &GetGameObject());
            if (copy != nullptr)
                GetWorld().Destroy(copy);
            return nullptr;
        }
        idsPerRope = Engine::Object::NextInstanceID() - firstId;
    }
    Engine::Transform& from = anchor->GetTransform();
    rope->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    rope->SetOwner(this);
    rope->Init(&from, ropedItem);
    return rope;
}

void RopeController::Release(RopeDrawer& rope)
{
    rope.ResetForReuse();
    rope.GetGameObject().SetActive(false);
    spareRopes.emplace_back(&rope);
}
