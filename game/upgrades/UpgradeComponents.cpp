/*
 * Pairs the upgrade buttons and the shop pad with the names scene data uses, so changing a string
 * here breaks scenes that hold it.
 */
#include "game/upgrades/UpgradeComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/upgrades/InfiniteUpgradeButton.h"
#include "game/upgrades/LimitedUpgradeButton.h"
#include "game/upgrades/UpgradeShop.h"

void UpgradeComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<InfiniteUpgradeButton>("InfiniteUpgradeButton");
    registry.Register<LimitedUpgradeButton>("LimitedUpgradeButton");
    registry.Register<UpgradeShop>("UpgradeShop");
}
