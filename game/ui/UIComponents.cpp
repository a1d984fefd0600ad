#include "game/ui/UIComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/ui/AnimatedPanelsScreenUI.h"
#include "game/ui/BaseCanvasGroupUI.h"
#include "game/ui/BaseEndScreenUI.h"
#include "game/ui/BaseUIBehaviour.h"
#include "game/ui/CoinsPulseUI.h"
#include "game/ui/CoinsUI.h"
#include "game/ui/FaderBlackScreenAnimation.h"
#include "game/ui/FaderCircleAnimation.h"
#include "game/ui/FaderCloudAnimation.h"
#include "game/ui/FaderLogosScaleAnimation.h"
#include "game/ui/FaderRandomSquareAnimation.h"
#include "game/ui/FaderUpToDownAnimation.h"
#include "game/ui/FaderWaveAnimation.h"
#include "game/ui/FaderWaveSquareAnimation.h"
#include "game/ui/GetRewardWinUI.h"
#include "game/ui/GetX3RewardLoseUI.h"
#include "game/ui/GetX3RewardWinUI.h"
#include "game/ui/LevelInProgressBarUI.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LevelsProgressUI.h"
#include "game/ui/LoseUI.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/ReviveLoseUI.h"
#include "game/ui/ReviveTimerUI.h"
#include "game/ui/SceneFaderContoller.h"
#include "game/ui/SettingsPanelUI.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/StarsUI.h"
#include "game/ui/TutorialController.h"
#include "game/ui/Tutorial_DragToMove.h"
#include "game/ui/Tutorial_HoldToMove.h"
#include "game/ui/Tutorial_Swipe.h"
#include "game/ui/Tutorial_TapToPlay.h"
#include "game/ui/Tutorial_TypeText.h"
#include "game/ui/UILevelScore.h"
#include "game/ui/UILevelScoreBonus.h"
#include "game/ui/WinUI.h"

void UIComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<Morvane::UI::BaseUIBehaviour>("Morvane.UI.BaseUIBehaviour");
    registry.Register<Morvane::UI::BaseCanvasGroupUI>("Morvane.UI.BaseCanvasGroupUI");
    registry.Register<Morvane::UI::AnimatedPanelsScreenUI>("Morvane.UI.AnimatedPanelsScreenUI");
    registry.Register<Morvane::UI::StarsUI>("Morvane.UI.StarsUI");
    registry.Register<Morvane::UI::CoinsUI>("Morvane.UI.CoinsUI");
    registry.Register<Morvane::UI::SettingsUI>("Morvane.UI.SettingsUI");
    registry.Register<Morvane::UI::SettingsPanelUI>("Morvane.UI.SettingsPanelUI");
    registry.Register<Morvane::UI::BaseEndScreenUI>("Morvane.UI.BaseEndScreenUI");
    registry.Register<Morvane::UI::WinUI>("Morvane.UI.WinUI");
    registry.Register<Morvane::UI::GetRewardWinUI>("Morvane.UI.GetRewardWinUI");
    registry.Register<Morvane::UI::GetX3RewardWinUI>("Morvane.UI.GetX3RewardWinUI");
    registry.Register<Morvane::UI::LoseUI>("Morvane.UI.LoseUI");
    registry.Register<Morvane::UI::GetX3RewardLoseUI>("Morvane.UI.GetX3RewardLoseUI");
    registry.Register<Morvane::UI::ReviveLoseUI>("Morvane.UI.ReviveLoseUI");
    registry.Register<Morvane::UI::ReviveTimerUI>("Morvane.UI.ReviveTimerUI");
    registry.Register<Morvane::UI::CoinsPulseUI>("Morvane.UI.CoinsPulseUI");
    registry.Register<Morvane::UI::LevelUI>("Morvane.UI.LevelUI");
    registry.Register<Morvane::UI::LevelsProgressUI>("Morvane.UI.LevelsProgressUI");
    registry.Register<Morvane::UI::LevelInProgressBarUI>("Morvane.UI.LevelInProgressBarUI");
    registry.Register<Morvane::UI::UILevelScore>("Morvane.UI.UILevelScore");
    registry.Register<Morvane::UI::UILevelScoreBonus>("Morvane.UI.UILevelScoreBonus");
    registry.Register<Morvane::UI::ProgressBar>("Morvane.UI.ProgressBar");
    registry.Register<Morvane::UI::TutorialController>("Morvane.UI.TutorialController");
    registry.Register<Morvane::UI::Tutorial_HoldToMove>("Morvane.UI.Tutorial_HoldToMove");
    registry.Register<Morvane::UI::Tutorial_Swipe>("Morvane.UI.Tutorial_Swipe");
    registry.Register<Morvane::UI::Tutorial_TapToPlay>("Morvane.UI.Tutorial_TapToPlay");
    registry.Register<Morvane::UI::Tutorial_TypeText>("Morvane.UI.Tutorial_TypeText");
    registry.Register<Morvane::UI::Tutorial_DragToMove>("Morvane.UI.Tutorial_DragToMove");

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
