/*
 * Fades a whole panel through its canvas group. Show activates the base behaviour first and then
 * fades in; Hide fades out first and leaves the base Hide to the completion callback, so the panel
 * stays up while it fades.
 */
#include "game/ui/BaseCanvasGroupUI.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace Morvane::UI
{
    void BaseCanvasGroupUI::Awake()
    {
        // The group on the panel's own object, unless the scene names another.
        if (canvasGroup.Get() == nullptr)
            canvasGroup = GetGameObject().GetComponent<Engine::CanvasGroup>();
    }

    void BaseCanvasGroupUI::Init()
    {
        BaseUIBehaviour::Init();
        if (Engine::CanvasGroup* group = canvasGroup.Get())
            group->Alpha = 0.0f;
    }

    // Without a group there is nothing to fade, so done runs at once and Hide still completes.
    void BaseCanvasGroupUI::Fade(float from, float to, std::function<void()> done)
    {
        Engine::CanvasGroup* group = canvasGroup.Get();
        if (group == nullptr)
        {
            if (done)
                done();
            return;
        }
        // Stops an earlier fade on the same group, which would otherwise compete for its alpha.
        Engine::Tweens::Kill(group);
        group->Alpha = from;
        auto tween = Engine::UiTweens::Fade(group, to, fadeTime);
        if (done)
            tween->OnComplete(std::move(done));
    }

    void BaseCanvasGroupUI::Show()
    {
        BaseUIBehaviour::Show();
        Fade(0.0f, 1.0f, nullptr);
    }

    void BaseCanvasGroupUI::Hide()
    {
        Engine::Ref<BaseCanvasGroupUI> self(this);
        Fade(1.0f, 0.0f,
             [self]
             {
                 if (BaseCanvasGroupUI* live = self.Get())
                     live->BaseUIBehaviour::Hide();
             });
    }
}
