/*
 * Ties a panel's visibility to the active flag of its content object and raises an event on each
 * show or hide. Start binds the virtual Init to the game controller's start-up event, so a derived
 * panel's own Init runs then.
 */
#include "game/ui/BaseUIBehaviour.h"

#include "game/core/flow/GameC.h"

namespace Morvane::UI
{
    void BaseUIBehaviour::Start()
    {
        if (GameC* game = GameC::Instance())
        {
            // Destroyed but not yet gone at the end of the frame: it hears nothing.
            Engine::Ref<BaseUIBehaviour> self(this);
            initSubscription = Engine::Subscription(game->OnInitCompleted,
                                                    [self]
                                                    {
                                                        if (BaseUIBehaviour* live = self.Get())
                                                            live->Init();
                                                    });
        }
    }

    void BaseUIBehaviour::Init()
    {
        // HideInstant is used rather than Hide, so a panel that overrides Hide with a fade does
        // not play it here.
        if (hideOnInit)
            HideInstant();
    }

    void BaseUIBehaviour::Show()
    {
        if (Engine::GameObject* root = content.Get())
            root->SetActive(true);
        // Raised even when there is no content or it was already active.
        OnShow.Invoke();
    }

    void BaseUIBehaviour::Hide() { HideInstant(); }

    void BaseUIBehaviour::HideInstant()
    {
        if (Engine::GameObject* root = content.Get())
            root->SetActive(false);
        OnHide.Invoke();
    }

    bool BaseUIBehaviour::IsShown() const
    {
        Engine::GameObject* root = content.Get();
        return root != nullptr && root->ActiveSelf();
    }
}
