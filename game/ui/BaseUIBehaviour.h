/*
 * Declares the common panel contract: a content object that is switched on and off, events around
 * that, and an Init step that waits for start-up. Hide may be animated by a derived panel, while
 * HideInstant is the immediate path that Init relies on.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace Morvane::UI
{
    // Base of every panel: shown means its content is active. Panels initialise when the game
    // controller reports that start-up is complete.
    class BaseUIBehaviour : public Engine::Component
    {
    public:
        Engine::Event<> OnShow;
        Engine::Event<> OnHide;

        void Start() override;

        virtual void Init();
        virtual void Show();
        virtual void Hide();
        virtual void HideInstant();
        // Raises the event without touching the content.
        void InvokeOnShow() { OnShow.Invoke(); }
        void InvokeOnHide() { OnHide.Invoke(); }

        Engine::GameObject* Content() const { return content.Get(); }
        bool IsShown() const;

        // Templated on the derived type, so each panel can register these inherited fields through
        // its own builder.
        template <class T>
        static void ReflectPanel(Engine::TypeBuilder<T>& type)
        {
            type.Field("hideOnInit", &BaseUIBehaviour::hideOnInit).Field("content", &BaseUIBehaviour::content);
        }
        static void Reflect(Engine::TypeBuilder<BaseUIBehaviour>& type) { ReflectPanel(type); }

    protected:
        bool hideOnInit = false;
        Engine::Ref<Engine::GameObject> content;

    private:
        Engine::Subscription initSubscription;
    };
}
