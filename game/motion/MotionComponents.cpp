#include "game/motion/MotionComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/motion/DynamicTest.h"
#include "game/motion/SafeAreaFitter.h"
#include "game/motion/ScreenRatioManager.h"
#include "game/motion/ScreenRatioRect.h"
#include "game/motion/shockwave/AddForceSWListener.h"
#include "game/motion/shockwave/ColorShakerSWListener.h"
#include "game/motion/shockwave/PositionShakerSWListener.h"
#include "game/motion/shockwave/ShockWaveController.h"
#include "game/motion/shockwave/ShockWaveSource.h"

void MotionComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<Veltrix::SafeAreaFitter>("SafeAreaFitter");
    registry.Register<Veltrix::CameraAspectSnapper::AspectRatioManager>("AspectRatioManager");
    registry.Register<Veltrix::CameraAspectSnapper::ScreenRatioRect>("ScreenRatioRect");
    registry.Register<Veltrix::ProceduralEasing::DynamicTest>("DynamicTest");
    registry.Register<Veltrix::ShockWave::ShockWaveController>("ShockWaveController");
    registry.Register<Veltrix::ShockWave::ShockWaveSource>("ShockWaveSource");
    registry.Register<Veltrix::ShockWave::AddForceSWListener>("AddForceSWListener");
    registry.Register<Veltrix::ShockWave::ColorShakerSWListener>("ColorShakerSWListener");
    registry.Register<Veltrix::ShockWave::PositionShakerSWListener>("PositionShakerSWListener");
}
