#include "game/devtools/console/DevtoolsComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/devtools/console/AccessPanel.h"
#include "game/devtools/console/DeveloperPanel.h"
#include "game/devtools/console/DeveloperPanelEnabler.h"
#include "game/devtools/console/FPSCounter.h"
#include "game/devtools/console/LogViewer.h"
#include "game/devtools/console/QAConsole.h"

void DevtoolsComponents::Register(Engine::ComponentRegistry& registry)
{
    registry.Register<AccessPanel>("AccessPanel");
    registry.Register<DeveloperPanel>("DeveloperPanel");
    registry.Register<DeveloperPanelEnabler>("DeveloperPanelEnabler");
    registry.Register<QAConsole>("QAConsole");
    registry.Register<FPSCounter>("FPSCounter");
    registry.Register<LogViewer>("LogViewer");
}
