#include "game/core/pools/PoolObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "game/core/pools/PoolManager.h"

void PoolObject::Release(Engine::GameObject& object)
{
    PoolObject* pooled = object.GetComponent<PoolObject>();
    if (pooled != nullptr && pooled->IsPooled() && PoolManager::Instance() != nullptr)
        pooled->Destroy();
    else
        object.GetWorld().Destroy(&object);
}

void PoolObject::Destroy()
{
    // Whatever still moves it belongs to its last use.
    Engine::Tweens::Kill(&GetGameObject());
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
