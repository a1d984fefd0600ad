/*
 * Binds each zombie component class to the name by which scene files refer to it. The strings are
 * lookup keys: when a class is renamed, its string has to stay, or scene files with the old name
 * no longer match. Register has to run before a scene holding these components is loaded.
 */
#include "game/zombies/ZombiesComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/zombies/ConeOfSightRaycaster.h"
#include "game/zombies/TasteDataProvider.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieAnimationController.h"
#include "game/zombies/ZombieAttack.h"
#include "game/zombies/ZombieBehaviour.h"
#include "game/zombies/ZombieBody.h"
#include "game/zombies/ZombieManager.h"
#include "game/zombies/ZombieUI.h"
#include "game/zombies/ZoneBounds.h"

void ZombiesComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<TasteDataProvider>("TasteDataProvider");
    registry.Register<ZoneBounds>("ZoneBounds");
    registry.Register<ZombieUI>("ZombieUI");
    registry.Register<ZombieAnimationController>("ZombieAnimationController");
    registry.Register<ZombieAttack>("ZombieAttack");
    registry.Register<ZombieBehaviour>("ZombieBehaviour");
    registry.Register<ZombieBody>("ZombieBody");
    registry.Register<Zombie>("Zombie");
    registry.Register<ZombieManager>("ZombieManager");
    registry.Register<ConeOfSightRaycaster>("ConeOfSightRaycaster");
}
