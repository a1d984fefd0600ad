#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine
{
    class CanvasGroup;
}

namespace Morvane::SceneFaders
{
    class BaseSceneFaderAnimation;
    class ISceneFaderAnimation;

    // Covers the screen for every level change: the level starts loading only once the cover is
    // complete, and the cover lifts when the level has loaded. Input is blocked while covered.
    class SceneFaderContoller : public Engine::Component
    {
    public:
        void Awake() override;
        void Start() override;
        void OnDestroy() override;

        void Show();
        void Hide();
        void ShowImmediately();
        void HideImmediately();
        bool BlocksInput() const;

        static void Reflect(Engine::TypeBuilder<SceneFaderContoller>& type);

    private:
        Engine::Ref<Engine::Component> iosFader;
        Engine::Ref<Engine::Component> androidFader;
        Engine::Ref<Engine::Component> faderComponent;
        ISceneFaderAnimation* fader = nullptr;
        Engine::Ref<Engine::CanvasGroup> canvasGroup;
        Engine::Subscription showSubscription;
        Engine::Subscription loadedSubscription;

        ISceneFaderAnimation* Fader() const;
    };
}
