#include "game/console/DeveloperPanel.h"

#include "game/console/AccessPanel.h"
#include "game/console/LogViewer.h"
#include "game/console/QAConsole.h"

void DeveloperPanel::Reflect(Engine::TypeBuilder<DeveloperPanel>& type)
{
    type.Field("accessPanel", &DeveloperPanel::accessPanel)
        .Field("qaConsole", &DeveloperPanel::qaConsole)
        .Field("reporter", &DeveloperPanel::reporter)
        .Field("exitButton", &DeveloperPanel::exitButton);
}

void DeveloperPanel::Start()
{
    AccessPanel* access = accessPanel.Get();
    if (access == nullptr)
        return;
    Engine::Ref<DeveloperPanel> self(this);
    grantedSubscription = Engine::Subscription(access->OnAccessGranted,
                                               [self]
                                               {
                                                   DeveloperPanel* live = self.Get();
                                                   if (live == nullptr)
                                                       return;
                                                   if (QAConsole* console = live->qaConsole.Get())
                                                       console->Show();
                                                   if (LogViewer* viewer = live->reporter.Get())
                                                       viewer->Show();
                                               });
    exitSubscription = Engine::Subscription(access->OnExit,
                                            [self]
                                            {
                                                DeveloperPanel* live = self.Get();
                                                if (live == nullptr)
                                                    return;
                                                if (QAConsole* console = live->qaConsole.Get())
                                                    console->Hide();
                                                if (LogViewer* viewer = live->reporter.Get())
                                                    viewer->Hide();
                                            });
    if (Engine::Button* exit = exitButton.Get())
        exitClick = Engine::Subscription(exit->OnClick,
                                         [self]
                                         {
                                             if (DeveloperPanel* live = self.Get())
                                                 if (AccessPanel* panel = live->accessPanel.Get())
                                                     panel->OnCloseButtonlicked();
                                         });
}

void DeveloperPanel::OnDestroy()
{
    grantedSubscription.Release();
    exitSubscription.Release();
    exitClick.Release();
}

void DeveloperPanel::TogglePanel()
{
    if (AccessPanel* access = accessPanel.Get())
        access->Show();
}
