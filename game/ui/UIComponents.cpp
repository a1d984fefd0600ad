#include "game/ui/UIComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/AnimatedPanelsScreenUI.h"
#include "game/ui/BaseCanvasGroupUI.h"
#include "game/ui/BaseUIBehaviour.h"
#include "game/ui/CoinsUI.h"
#include "game/ui/FaderBlackScreenAnimation.h"
#include "game/ui/FaderCircleAnimation.h"
#include "game/ui/FaderCloudAnimation.h"
#include "game/ui/FaderLogosScaleAnimation.h"
#include "game/ui/FaderRandomSquareAnimation.h"
#include "game/ui/FaderUpToDownAnimation.h"
#include "game/ui/FaderWaveAnimation.h"
#include "game/ui/FaderWaveSquareAnimation.h"
#include "game/ui/SceneFaderContoller.h"
#include "game/ui/SettingsPanelUI.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/StarsUI.h"

void UIComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<Morvane::UI::BaseUIBehaviour>("Morvane.UI.BaseUIBehaviour");
    registry.Register<Morvane::UI::BaseCanvasGroupUI>("Morvane.UI.BaseCanvasGroupUI");
    registry.Register<Morvane::UI::AnimatedPanelsScreenUI>("Morvane.UI.AnimatedPanelsScreenUI");
    registry.Register<Morvane::UI::StarsUI>("Morvane.UI.StarsUI");
    registry.Register<Morvane::UI::CoinsUI>("Morvane.UI.CoinsUI");
    registry.Register<Morvane::UI::SettingsUI>("Morvane.UI.SettingsUI");
    registry.Register<Morvane::UI::SettingsPanelUI>("Morvane.UI.SettingsPanelUI");

    using namespace Morvane::SceneFaders;
    registry.Register<SceneFaderContoller>("Morvane.SceneFaders.SceneFaderContoller");
    registry.Register<FaderBlackScreenAnimation>("Morvane.SceneFaders.FaderBlackScreenAnimation");
    registry.Register<FaderCircleAnimation>("Morvane.SceneFaders.FaderCircleAnimation");
    registry.Register<FaderLogosScaleAnimation>("Morvane.SceneFaders.FaderLogosScaleAnimation");
    registry.Register<FaderCloudAnimation>("Morvane.SceneFaders.FaderCloudAnimation");
    registry.Register<FaderRandomSquareAnimation>("Morvane.SceneFaders.FaderRandomSquareAnimation");
    registry.Register<FaderUpToDownAnimation>("Morvane.SceneFaders.FaderUpToDownAnimation");
    registry.Register<FaderWaveAnimation>("Morvane.SceneFaders.FaderWaveAnimation");
    registry.Register<FaderWaveSquareAnimation>("Morvane.SceneFaders.FaderWaveSquareAnimation");
}
