#include "game/ui/BaseUIBehaviour.h"

#include "game/core/flow/GameC.h"

namespace Morvane::UI
{
    void BaseUIBehaviour::Start()
    {
        // Never unsubscribed: the game controller lives as long as the run.
        if (GameC* game = GameC::Instance())
        {
            Engine::Ref<BaseUIBehaviour> self(this);
            game->OnInitCompleted.Subscribe([self] {
                if (BaseUIBehaviour* live = self.Get())
                    live->Init();
            });
        }
    }

    void BaseUIBehaviour::Init()
    {
        if (hideOnInit)
            HideInstant();
    }

    void BaseUIBehaviour::Show()
    {
        if (Engine::GameObject* root = content.Get())
            root->SetActive(true);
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
