#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/PointerHandlers.h"

namespace Morvane::UI
{
    class BaseSettingsUI;
}

// Held for timeToOpen seconds of game time while the settings are open, this screen element
// shows the developer tools' access panel. Letting go earlier shows nothing.
class DeveloperPanelEnabler : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler
{
public:
    void OnPointerDown(const Engine::PointerEventData& data) override;
    void OnPointerUp(const Engine::PointerEventData& data) override;

    bool Holding() const;

    static void Reflect(Engine::TypeBuilder<DeveloperPanelEnabler>& type);

private:
    Engine::Routine WaitAndOpen();

    Engine::Ref<Morvane::UI::BaseSettingsUI> settingsUI;
    float timeToOpen = 5.0f;
    Engine::RoutineHandle waiting;
};
