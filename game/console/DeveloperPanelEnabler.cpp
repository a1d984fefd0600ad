#include "game/console/DeveloperPanelEnabler.h"

#include "engine/core/Scheduler.h"
#include "engine/core/World.h"
#include "game/console/AccessPanel.h"
#include "game/console/DeveloperPanel.h"
#include "game/ui/BaseSettingsUI.h"

void DeveloperPanelEnabler::Reflect(Engine::TypeBuilder<DeveloperPanelEnabler>& type)
{
    type.Field("settingsUI", &DeveloperPanelEnabler::settingsUI).Field("timeToOpen", &DeveloperPanelEnabler::timeToOpen);
}

void DeveloperPanelEnabler::OnPointerDown(const Engine::PointerEventData&)
{
    // A build or scene without the tools, or settings that are closed: the hold means nothing.
    Morvane::UI::BaseSettingsUI* settings = settingsUI.Get();
    if (DeveloperPanel::InstanceOrNull() == nullptr || settings == nullptr || !settings->IsOpened())
        return;
    if (waiting.IsValid())
        StopRoutine(waiting);
    waiting = StartRoutine(WaitAndOpen());
}

void DeveloperPanelEnabler::OnPointerUp(const Engine::PointerEventData&)
{
    if (waiting.IsValid())
        StopRoutine(waiting);
    waiting = {};
}

bool DeveloperPanelEnabler::Holding() const { return waiting.IsValid() && GetWorld().Routines().IsRunning(waiting); }

Engine::Routine DeveloperPanelEnabler::WaitAndOpen()
{
    co_await Engine::WaitSeconds{timeToOpen};
    waiting = {};
    if (DeveloperPanel* panel = DeveloperPanel::InstanceOrNull())
        if (AccessPanel* access = panel->GetAccessPanel())
            access->Show();
}
