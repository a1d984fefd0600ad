#include "game/tutorial/TutorialComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/tutorial/LevelUI.h"
#include "game/tutorial/PopUpUI.h"
#include "game/tutorial/UpgradeUI.h"

void TutorialComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<LevelUI>("LevelUI");
    registry.Register<PopUpUI>("PopUpUI");
    registry.Register<UpgradeUI>("UpgradeUI");
}
