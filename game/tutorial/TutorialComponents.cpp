#include "game/tutorial/TutorialComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/hud/LevelUI.h"
#include "game/tutorial/hud/PopUpUI.h"
#include "game/tutorial/hud/UpgradeUI.h"

void TutorialComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<LevelUI>("LevelUI");
    registry.Register<PopUpUI>("PopUpUI");
    registry.Register<UpgradeUI>("UpgradeUI");
    registry.Register<TutorialManager>("TutorialManager");
}
