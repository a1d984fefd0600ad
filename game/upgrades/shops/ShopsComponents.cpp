/*
 * Pairs the weapon shop's controller, panel and tab classes with the names scene data uses, so
 * changing a string here breaks scenes that hold it.
 */
#include "game/upgrades/shops/ShopsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/upgrades/shops/WeaponUpgradeController.h"
#include "game/upgrades/shops/panel/Tab.h"
#include "game/upgrades/shops/panel/TabGroup.h"
#include "game/upgrades/shops/panel/WeaponUpgradeUI.h"

void ShopsComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<WeaponUpgradeUI>("WeaponUpgradeUI");
    registry.Register<Tab>("Tab");
    registry.Register<TabGroup>("TabGroup");
    registry.Register<WeaponUpgradeController>("WeaponUpgradeController");
}
