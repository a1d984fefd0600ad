/*
 * Ties the component classes of this folder to the strings by which scene data can name them. The
 * registry is passed in and nothing is kept here, so the whole effect of the one method lies in
 * the registry it is given.
 */
#include "game/visuals/VisualsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/visuals/CameraConstantWidth.h"
#include "game/visuals/CameraShakeTester.h"
#include "game/visuals/CameraShaker.h"
#include "game/visuals/CharacterModel.h"
#include "game/visuals/IdleMover.h"
#include "game/visuals/IdleRotator.h"
#include "game/visuals/IdleScaler.h"
#include "game/visuals/ObjectRotateControl.h"
#include "game/visuals/PerfomanceOptimizator.h"
#include "game/visuals/RecieveMaterialFromVisualSettings.h"
#include "game/visuals/SlowmoToggler.h"
#include "game/visuals/SoundPlayer.h"
#include "game/visuals/Spinner.h"
#include "game/visuals/Spliter.h"
#include "game/visuals/UIRoation.h"
#include "game/visuals/UnparentEmojiRenderCamera.h"
#include "game/visuals/VisualSettingChanger.h"

// Has to run on a registry before scenes that use these components are loaded from it. A new
// component needs its include above and a line here.
void VisualsComponents::Register(Engine::ComponentRegistry& registry)
{
    // The string is the key that scene files use, and it equals the class name letter for letter.
    // Renaming a class must therefore leave its string alone, or the scene files must change with
    // it.
    registry.Register<CameraShaker>("CameraShaker");
    registry.Register<CharacterModel>("CharacterModel");
    registry.Register<CameraShakeTester>("CameraShakeTester");
    registry.Register<IdleMover>("IdleMover");
    registry.Register<IdleRotator>("IdleRotator");
    registry.Register<IdleScaler>("IdleScaler");
    registry.Register<UIRoation>("UIRoation");
    registry.Register<Spinner>("Spinner");
    registry.Register<ObjectRotateControl>("ObjectRotateControl");
    registry.Register<SlowmoToggler>("SlowmoToggler");
    registry.Register<SoundPlayer>("SoundPlayer");
    registry.Register<UnparentEmojiRenderCamera>("UnparentEmojiRenderCamera");
    registry.Register<Spliter>("Spliter");
    registry.Register<VisualSettingChanger>("VisualSettingChanger");
    registry.Register<RecieveMaterialFromVisualSettings>("RecieveMaterialFromVisualSettings");
    registry.Register<CameraConstantWidth>("CameraConstantWidth");
    registry.Register<PerfomanceOptimizator>("PerfomanceOptimizator");
}
