#include "game/console/AccessPanel.h"

#include "engine/core/World.h"
#include "game/console/DeveloperAccessSettings.h"

void AccessPanel::Start()
{
    Engine::Ref<AccessPanel> self(this);
    if (Engine::Button* login = loginButton.Get())
        loginClick = Engine::Subscription(login->OnClick,
                                          [self]
                                          {
                                              if (AccessPanel* live = self.Get())
                                                  live->OnLoginButtonClicked();
                                          });
    if (Engine::Button* close = closeButton.Get())
        closeClick = Engine::Subscription(close->OnClick,
                                          [self]
                                          {
                                              if (AccessPanel* live = self.Get())
                                                  live->OnCloseButtonlicked();
                                          });
}

bool AccessPanel::IsShown() const
{
    Engine::GameObject* root = content.Get();
    return root != nullptr && root->ActiveInHierarchy();
}

void AccessPanel::Show()
{
    // Access is not remembered: every opening asks for the code afresh.
    if (Engine::InputField* field = passwordInputField.Get())
        field->SetText("");
    if (Engine::GameObject* root = content.Get())
        root->SetActive(true);
}

void AccessPanel::Hide()
{
    if (Engine::GameObject* root = content.Get())
        root->SetActive(false);
}

void AccessPanel::OnLoginButtonClicked()
{
    Engine::InputField* field = passwordInputField.Get();
    if (field == nullptr)
        return;
    const DeveloperAccessSettings* settings = GetWorld().GetService<DeveloperAccessSettings>();
    DeveloperAccessSettings fallback;
    if (!(settings != nullptr ? *settings : fallback).Matches(field->GetText()))
        return;
    field->SetText("");
    Hide();
    OnAccessGranted.Invoke();
}

void AccessPanel::OnCloseButtonlicked()
{
    Hide();
    OnExit.Invoke();
}
