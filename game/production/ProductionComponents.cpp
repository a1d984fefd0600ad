/*
 * Makes the production components known to the engine's registry, each under a text name equal to
 * its class name. The full class headers are included because the registration template is
 * instantiated with each type.
 */
#include "game/production/ProductionComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/production/Collector.h"
#include "game/production/CollectorAnimator.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorUI.h"
#include "game/production/ExtractorUpgradeController.h"
#include "game/production/ExtractorUpgradeUI.h"
#include "game/production/ExtractorsController.h"
#include "game/production/LaserExtractorAnimator.h"
#include "game/production/MorphTarget.h"
#include "game/production/NewWorkerScene.h"
#include "game/production/NewWorkerUI.h"
#include "game/production/Product.h"
#include "game/production/SawExtractorAnimator.h"
#include "game/production/SquishExtractorAnimator.h"

void ProductionComponents::Register(Engine::ComponentRegistry& registry)
{
    // Scene files refer to components by these strings, so changing one breaks the scenes that use
    // it even though the code still compiles. A new component needs its include and a line here;
    // its serialized fields are named separately, in the Reflect function of its class.
    registry.Register<MorphTarget>("MorphTarget");
    registry.Register<Product>("Product");
    registry.Register<ExtractorUI>("ExtractorUI");
    registry.Register<LaserExtractorAnimator>("LaserExtractorAnimator");
    registry.Register<SawExtractorAnimator>("SawExtractorAnimator");
    registry.Register<SquishExtractorAnimator>("SquishExtractorAnimator");
    registry.Register<ExtractorUpgradeController>("ExtractorUpgradeController");
    registry.Register<ExtractorUpgradeUI>("ExtractorUpgradeUI");
    registry.Register<Extractor>("Extractor");
    registry.Register<ExtractorsController>("ExtractorsController");
    registry.Register<NewWorkerScene>("NewWorkerScene");
    registry.Register<NewWorkerUI>("NewWorkerUI");
    registry.Register<CollectorAnimator>("CollectorAnimator");
    registry.Register<Collector>("Collector");
}
