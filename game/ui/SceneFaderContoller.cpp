/*
 * Links the game's level events to a cover animation and to input blocking. Awake finds the
 * animation and the canvas group, and Start covers the screen and subscribes. From then on
 * OnShowFadeUI closes the cover, whose completion asks GameC to start loading, and OnLevelLoaded
 * opens it again. Each of these steps needs both a live fader and a canvas group, and otherwise
 * does nothing.
 */
#include "game/ui/SceneFaderContoller.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/flow/GameC.h"
#include "game/ui/BaseSceneFaderAnimation.h"

namespace Morvane::SceneFaders
{
    void SceneFaderContoller::Reflect(Engine::TypeBuilder<SceneFaderContoller>& type)
    {
        type.Field("iosFader", &SceneFaderContoller::iosFader).Field("androidFader", &SceneFaderContoller::androidFader);
    }

    void SceneFaderContoller::Awake()
    {
        canvasGroup = GetGameObject().GetComponent<Engine::CanvasGroup>();
        // The desktop build plays the Android cover.
        if (Engine::Component* chosen = androidFader.Get())
        {
            // The field may point at any component, so the whole object is searched and the first
            // one that implements ISceneFaderAnimation is used.
            for (const auto& component : chosen->GetGameObject().Components())
            {
                if (auto* animation = dynamic_cast<ISceneFaderAnimation*>(component.get()))
                {
                    fader = animation;
                    // Kept beside the interface pointer because a raw pointer cannot tell when its
                    // component is destroyed.
                    faderComponent = component.get();
                    break;
                }
            }
        }
    }

    // Gives the interface pointer only while the Ref to the same component is alive, so callers
    // must go through here rather than use fader directly.
    ISceneFaderAnimation* SceneFaderContoller::Fader() const { return faderComponent.Get() != nullptr ? fader : nullptr; }

    void SceneFaderContoller::Start()
    {
        // The game begins covered, without animation; the first OnLevelLoaded lifts the cover.
        ShowImmediately();
        if (GameC* game = GameC::Instance())
        {
            showSubscription = Engine::Subscription(game->OnShowFadeUI, [this] { Show(); });
            // The event's int is ignored: any loaded level opens the cover.
            loadedSubscription = Engine::Subscription(game->OnLevelLoaded, [this](int) { Hide(); });
        }
    }

    void SceneFaderContoller::OnDestroy()
    {
        // Both handlers capture this, so they must be gone before the component is.
        showSubscription.Release();
        loadedSubscription.Release();
    }

    bool SceneFaderContoller::BlocksInput() const
    {
        Engine::CanvasGroup* group = canvasGroup.Get();
        return group != nullptr && group->BlocksRaycasts;
    }

    void SceneFaderContoller::Show()
    {
        ISceneFaderAnimation* animation = Fader();
        Engine::CanvasGroup* group = canvasGroup.Get();
        if (animation == nullptr || group == nullptr)
            return;
        // Loading is requested from the completion callback, so the old level stays until it is
        // out of sight. GameC is looked up again then, as it may be gone by that time.
        animation->Show(
            []
            {
                if (GameC* game = GameC::Instance())
                    game->InvokeOnStartLevelLoading();
            });
        // Set at once rather than on completion, so input is already blocked while the cover is
        // closing.
        group->BlocksRaycasts = true;
    }

    void SceneFaderContoller::Hide()
    {
        ISceneFaderAnimation* animation = Fader();
        Engine::CanvasGroup* group = canvasGroup.Get();
        if (animation == nullptr || group == nullptr)
            return;
        // The callback runs after the animation, when the group may no longer exist, hence a Ref
        // and not the raw pointer.
        Engine::Ref<Engine::CanvasGroup> target(group);
        animation->Hide(
            [target]
            {
                // Input returns only when the cover has fully opened.
                if (Engine::CanvasGroup* live = target.Get())
                    live->BlocksRaycasts = false;
            });
    }

    void SceneFaderContoller::ShowImmediately()
    {
        ISceneFaderAnimation* animation = Fader();
        Engine::CanvasGroup* group = canvasGroup.Get();
        if (animation == nullptr || group == nullptr)
            return;
        // Raises no loading request, unlike Show, which is why Start can use it.
        animation->ShowImmediately();
        group->BlocksRaycasts = true;
    }

    void SceneFaderContoller::HideImmediately()
    {
        ISceneFaderAnimation* animation = Fader();
        Engine::CanvasGroup* group = canvasGroup.Get();
        if (animation == nullptr || group == nullptr)
            return;
        animation->HideImmediately();
        group->BlocksRaycasts = false;
    }
}
