#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

// Asks for the access code before the developer tools open. A wrong code does nothing at all.
class AccessPanel : public Engine::Component
{
public:
    Engine::Event<> OnAccessGranted;
    Engine::Event<> OnExit;

    void Start() override;
    void Show();
    void Hide();
    void OnLoginButtonClicked();
    void OnCloseButtonlicked();

    bool IsShown() const;
    Engine::InputField* PasswordInputField() const { return passwordInputField.Get(); }
    Engine::Button* LoginButton() const { return loginButton.Get(); }
    Engine::Button* CloseButton() const { return closeButton.Get(); }

    static void Reflect(Engine::TypeBuilder<AccessPanel>& type)
    {
        type.Field("content", &AccessPanel::content)
            .Field("loginButton", &AccessPanel::loginButton)
            .Field("closeButton", &AccessPanel::closeButton)
            .Field("passwordInputField", &AccessPanel::passwordInputField);
    }

private:
    Engine::Ref<Engine::GameObject> content;
    Engine::Ref<Engine::Button> loginButton;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::InputField> passwordInputField;
    Engine::Subscription loginClick;
    Engine::Subscription closeClick;
};
