#include "game/tutorial/TutorialComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/hud/LevelUI.h"
#include "game/hud/PopUpUI.h"
#include "game/hud/UpgradeUI.h"
#include "game/tutorial/TutorialManager.h"

void TutorialComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<LevelUI>("LevelUI");
    registry.Register<PopUpUI>("PopUpUI");
    registry.Register<UpgradeUI>("UpgradeUI");
    registry.Register<TutorialManager>("TutorialManager");
}
