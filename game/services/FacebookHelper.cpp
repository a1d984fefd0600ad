/*
 * Starts the social SDK through the ServiceBackend and pauses the game while that SDK hides it.
 * Initialize hands both callbacks to the backend, or goes straight to InitCallback.
 */
#include "game/services/FacebookHelper.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/services/ServiceBackend.h"

namespace
{
    ServiceBackend* Backend()
    {
        Engine::World* world = Engine::World::Current();
        return world != nullptr ? world->GetService<ServiceBackend>() : nullptr;
    }
}

void FacebookHelper::Initialize()
{
    ServiceBackend* backend = Backend();
    if (backend == nullptr)
    {
        // InitCallback finds no backend either, so this path ends in its failure message.
        InitCallback();
        return;
    }
    // A repeated start does not initialise again; it only records another activation.
    if (backend->SocialInitialized())
        InitCallback();
    else
        backend->SocialInit(&FacebookHelper::InitCallback, &FacebookHelper::OnHideGame);
}

void FacebookHelper::InitCallback()
{
    ServiceBackend* backend = Backend();
    if (backend != nullptr && backend->SocialInitialized())
        backend->Record("social", "ActivateApp");
    else
        Engine::Log::Info("Failed to Initialize the Facebook SDK");
}

void FacebookHelper::OnHideGame(bool isGameShown)
{
    if (Engine::World* world = Engine::World::Current())
        world->GetTime().SetTimeScale(isGameShown ? 1.0f : 0.0f);
}
