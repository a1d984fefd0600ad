#include "game/hud/PopUpUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/hud/LevelUI.h"

void PopUpUI::Start()
{
    // Pop-ups initialise themselves instead of waiting for the game controller.
    Init();
}

Engine::Image* PopUpUI::BackgroundImage() const
{
    Engine::Button* button = background.Get();
    return button != nullptr ? button->GetGameObject().GetComponent<Engine::Image>() : nullptr;
}

void PopUpUI::Init()
{
    BaseUIBehaviour::Init();
    if (Engine::Button* button = background.Get())
    {
        button->GetGameObject().SetActive(false);
        if (Engine::Image* image = BackgroundImage())
            initAlpha = image->Color().a;
        Engine::Ref<PopUpUI> self(this);
        backgroundClick = Engine::Subscription(button->OnClick,
                                               [self]
                                               {
                                                   if (PopUpUI* live = self.Get())
                                                       live->Hide();
                                               });
    }
    if (Engine::Button* cancel = cancelButton.Get())
    {
        Engine::Ref<PopUpUI> self(this);
        cancelClick = Engine::Subscription(cancel->OnClick,
                                           [self]
                                           {
                                               if (PopUpUI* live = self.Get())
                                                   live->Hide();
                                           });
    }
}

void PopUpUI::KillSequence()
{
    if (showHideSequence)
        showHideSequence->Kill(true);
    showHideSequence.reset();
}

void PopUpUI::Show()
{
    KillSequence();
    Engine::GameObject* root = content.Get();
    if (root != nullptr)
        root->SetActive(true);
    showHideSequence = Engine::Tweens::CreateSequence();
    showHideSequence->SetTarget(this);
    if (root != nullptr)
    {
        root->GetTransform().SetLocalScale(glm::vec3(0.0f));
        auto grow = Engine::Tweens::Scale(root->GetTransform(), 1.0f, showDuration);
        grow->SetEase(showCurve);
        showHideSequence->Append(grow);
    }
    if (Engine::Image* image = BackgroundImage())
    {
        background->GetGameObject().SetActive(true);
        Engine::Color colour = image->Color();
        colour.a = 0.0f;
        image->SetColor(colour);
        auto dim = Engine::UiTweens::Fade(image, initAlpha, showDuration);
        dim->SetEase(Engine::Ease::OutCubic);
        showHideSequence->Join(dim);
    }
    std::weak_ptr<Engine::Sequence> running = showHideSequence;
    Engine::Ref<PopUpUI> self(this);
    showHideSequence->OnComplete(
        [self, running]
        {
            if (PopUpUI* live = self.Get(); live != nullptr && live->showHideSequence == running.lock())
                live->showHideSequence.reset();
        });
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->TurnInput(false);
    OnShow.Invoke();
}

void PopUpUI::Hide()
{
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->TurnInput(true);
    KillSequence();
    showHideSequence = Engine::Tweens::CreateSequence();
    showHideSequence->SetTarget(this);
    if (Engine::Image* image = BackgroundImage())
    {
        auto undim = Engine::UiTweens::Fade(image, 0.0f, hideDuration);
        undim->SetEase(Engine::Ease::InCubic);
        showHideSequence->Append(undim);
    }
    if (Engine::GameObject* root = content.Get())
    {
        auto shrink = Engine::Tweens::Scale(root->GetTransform(), 0.0f, hideDuration);
        shrink->SetEase(hideCurve);
        showHideSequence->Join(shrink);
    }
    std::weak_ptr<Engine::Sequence> running = showHideSequence;
    Engine::Ref<PopUpUI> self(this);
    showHideSequence->OnComplete(
        [self, running]
        {
            PopUpUI* live = self.Get();
            if (live == nullptr)
                return;
            if (Engine::Button* button = live->background.Get())
                button->GetGameObject().SetActive(false);
            if (Engine::GameObject* root = live->content.Get())
                root->SetActive(false);
            live->OnHide.Invoke();
            if (live->showHideSequence == running.lock())
                live->showHideSequence.reset();
        });
}
