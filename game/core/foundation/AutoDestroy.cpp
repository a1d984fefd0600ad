#include "game/core/foundation/AutoDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace
{
    Engine::Routine DestroyLater(Engine::GameObject* object, float seconds)
    {
        co_await Engine::WaitSeconds{seconds};
        // The routine dies with its component, so the object is still alive here.
        object->GetWorld().Destroy(object);
    }
}

void AutoDestroy::OnEnable() { StartRoutine(DestroyLater(&GetGameObject(), sec)); }
