#include "game/ui/UIComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/AnimatedPanelsScreenUI.h"
#include "game/ui/BaseCanvasGroupUI.h"
#include "game/ui/BaseUIBehaviour.h"
#include "game/ui/StarsUI.h"

void UIComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<Morvane::UI::BaseUIBehaviour>("Morvane.UI.BaseUIBehaviour");
    registry.Register<Morvane::UI::BaseCanvasGroupUI>("Morvane.UI.BaseCanvasGroupUI");
    registry.Register<Morvane::UI::AnimatedPanelsScreenUI>("Morvane.UI.AnimatedPanelsScreenUI");
    registry.Register<Morvane::UI::StarsUI>("Morvane.UI.StarsUI");
}
