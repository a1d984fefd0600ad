#include "game/shops/ShopsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/shops/WeaponUpgradeController.h"
#include "game/shops/panel/Tab.h"
#include "game/shops/panel/TabGroup.h"
#include "game/shops/panel/WeaponUpgradeUI.h"

void ShopsComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<WeaponUpgradeUI>("WeaponUpgradeUI");
    registry.Register<Tab>("Tab");
    registry.Register<TabGroup>("TabGroup");
    registry.Register<WeaponUpgradeController>("WeaponUpgradeController");
}
