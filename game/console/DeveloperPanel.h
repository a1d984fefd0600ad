#pragma once

#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "game/core/foundation/SceneSingleton.h"

class AccessPanel;
class LogViewer;
class QAConsole;

// The hidden developer tools: the access panel opens the QA console and the log viewer together,
// and leaving closes both.
class DeveloperPanel : public SceneSingleton<DeveloperPanel>
{
public:
    void Start() override;
    void OnDestroy() override;
    void TogglePanel();

    AccessPanel* GetAccessPanel() const { return accessPanel.Get(); }
    QAConsole* GetQAConsole() const { return qaConsole.Get(); }
    LogViewer* Reporter() const { return reporter.Get(); }

    static void Reflect(Engine::TypeBuilder<DeveloperPanel>& type);

private:
    Engine::Ref<AccessPanel> accessPanel;
    Engine::Ref<QAConsole> qaConsole;
    Engine::Ref<LogViewer> reporter;
    // Leaves the open tools (the access panel's own close button is hidden with it by then).
    Engine::Ref<Engine::Button> exitButton;
    Engine::Subscription grantedSubscription;
    Engine::Subscription exitSubscription;
    Engine::Subscription exitClick;
};
