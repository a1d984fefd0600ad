/*
 * Declares a component that filters physics trigger callbacks by layer and raises its own events.
 * Entries pass through a timed routine, while exits are reported at once. The routine's handle is
 * the record of a wait in progress; the linked bar only displays it.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/EaseField.h"
#include "engine/ui/Text.h"
#include "game/core/triggers/ProgressUI.h"

// A stand-on spot: reports an entry only after a collider of the wanted layers has stayed inside
// for the delay, showing the wait as a filling bar. Any counting exit cancels a running delay.
class DelayedTrigger : public Engine::Component, public Engine::ITriggerListener
{
public:
    Engine::Event<Engine::Collider&> OnTriggerEnterE;
    // Raised for a counting exit even when the wait was cancelled, so it can come without an
    // earlier entry event.
    Engine::Event<Engine::Collider&> OnTriggerExitE;

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void SetInteractable(bool on);
    Engine::Text* Text() const { return text.Get(); }
    bool IsFilling() const;

    // Templated on the registered type so a derived component can list these private fields in its
    // own Reflect.
    template <class T>
    static void ReflectDelayed(Engine::TypeBuilder<T>& type)
    {
        type.Field("interactionMask", &DelayedTrigger::interactionMask)
            .Field("text", &DelayedTrigger::text)
            .Field("trigger", &DelayedTrigger::trigger)
            .Field("triggerDelay", &DelayedTrigger::triggerDelay)
            .Field("progressUI", &DelayedTrigger::progressUI)
            .Field("fillEase", &DelayedTrigger::fillEase)
            .Field("drainDuration", &DelayedTrigger::drainDuration)
            .Field("drainEase", &DelayedTrigger::drainEase);
    }
    static void Reflect(Engine::TypeBuilder<DelayedTrigger>& type) { ReflectDelayed(type); }

private:
    bool Counts(const Engine::Collider& other) const;
    Engine::Routine Delay(Engine::Ref<Engine::Collider> collider);
    void Drain();

    Engine::LayerMask interactionMask;
    Engine::Ref<Engine::Text> text;
    // The volume that SetInteractable switches; when it is unset, that call does nothing.
    Engine::Ref<Engine::Collider> trigger;
    float triggerDelay = 1.0f;
    Engine::Ref<ProgressUI> progressUI;
    // Cubic ease-in starts slowly: halfway through the delay the bar is about 0.5 * 0.5 * 0.5 =
    // 12.5% full.
    Engine::Ease fillEase = Engine::Ease::InCubic;
    float drainDuration = 0.25f;
    Engine::Ease drainEase = Engine::Ease::OutCubic;
    Engine::RoutineHandle delayerInvokeCoroutine;
};
