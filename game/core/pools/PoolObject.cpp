/*
 * Brings a pooled copy home, at once or after a delay: it is deactivated, put back under its
 * holder and queued again under its index.
 */
#include "game/core/pools/PoolObject.h"

#include "engine/core/GameObject.h"
#include "game/core/pools/PoolManager.h"

void PoolObject::Destroy()
{
    GetGameObject().SetActive(false);
    if (Engine::GameObject* parent = poolParent.Get())
        GetTransform().SetParent(&parent->GetTransform(), true);
    if (PoolManager* pools = PoolManager::Instance())
        pools->EnqueueObject(objectInstance);
}

void PoolObject::Destroy(float t)
{
    if (destroyActivated)
        return;
    // Stays set after the return until OnObjectReuse clears it, so an override of that method must
    // call the base version.
    destroyActivated = true;
    StartRoutine(ReturnLater(t));
}

Engine::Routine PoolObject::ReturnLater(float t)
{
    co_await Engine::WaitSeconds{t};
    Destroy();
}
