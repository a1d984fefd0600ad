#include "game/console/DevtoolsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/console/AccessPanel.h"
#include "game/console/DeveloperPanel.h"
#include "game/console/DeveloperPanelEnabler.h"
#include "game/console/FPSCounter.h"
#include "game/console/LogViewer.h"
#include "game/console/QAConsole.h"

void DevtoolsComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<AccessPanel>("AccessPanel");
    registry.Register<DeveloperPanel>("DeveloperPanel");
    registry.Register<DeveloperPanelEnabler>("DeveloperPanelEnabler");
    registry.Register<QAConsole>("QAConsole");
    registry.Register<FPSCounter>("FPSCounter");
    registry.Register<LogViewer>("LogViewer");
}
