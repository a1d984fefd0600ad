#pragma once

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/triggers/DelayedTrigger.h"
#include "game/upgrades/ExtractorCapacity.h"
#include "game/upgrades/ExtractorIncome.h"

#include <memory>

// The upgrade pad of one machine: standing on it opens the machine upgrade pop-up bound to this
// machine's income and capacity. A locked machine never initialises it, so its pad does nothing.
class ExtractorUpgradeController : public Engine::Component
{
public:
    void Init(std::shared_ptr<const ExtractorIncome> income, std::shared_ptr<const ExtractorCapacity> capacity);
    void OnPlayerEnter(Engine::Collider& col);
    void OnDestroy() override;

    static void Reflect(Engine::TypeBuilder<ExtractorUpgradeController>& type)
    {
        type.Field("interactionTrigger", &ExtractorUpgradeController::interactionTrigger);
    }

private:
    Engine::Ref<DelayedTrigger> interactionTrigger;
    std::shared_ptr<const ExtractorCapacity> extractorCapacity;
    std::shared_ptr<const ExtractorIncome> extractorIncome;
    Engine::Subscription enterSubscription;
};
