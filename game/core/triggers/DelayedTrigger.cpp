/*
 * Turns a collider's stay into one delayed entry event. An accepted enter starts the Delay
 * routine, whose handle doubles as the filling state; the routine fills the bar, waits, raises the
 * event and drains the bar. An accepted exit ends a running wait and is then reported either way.
 */
#include "game/core/triggers/DelayedTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/core/foundation/Extensions.h"

bool DelayedTrigger::Counts(const Engine::Collider& other) const
{
    return Extensions::Includes(interactionMask.Value, other.GetGameObject().Layer());
}

bool DelayedTrigger::IsFilling() const { return GetWorld().Routines().IsRunning(delayerInvokeCoroutine); }

void DelayedTrigger::SetInteractable(bool on)
{
    if (Engine::Collider* volume = trigger.Get())
        volume->SetEnabled(on);
}

void DelayedTrigger::Drain()
{
    if (ProgressUI* bar = progressUI.Get())
        bar->SetProgress(0.0f, drainDuration, drainEase);
}

void DelayedTrigger::OnTriggerEnter(Engine::Collider& other)
{
    // A collider entering while another's wait runs is dropped: it neither restarts the wait nor
    // gets a turn afterwards.
    if (!Counts(other) || IsFilling())
        return;
    delayerInvokeCoroutine = StartRoutine(Delay(Engine::Ref<Engine::Collider>(&other)));
}

Engine::Routine DelayedTrigger::Delay(Engine::Ref<Engine::Collider> collider)
{
    if (ProgressUI* bar = progressUI.Get())
    {
        // Start from empty, since an earlier drain may still be part-way.
        bar->SetProgress(0.0f);
        bar->SetProgress(1.0f, triggerDelay, fillEase);
    }
    co_await Engine::WaitSeconds{triggerDelay};
    if (ProgressUI* bar = progressUI.Get())
        bar->Bounce();
    // The collider that started the wait may have died meanwhile; its entry no longer counts.
    if (Engine::Collider* live = collider.Get())
        OnTriggerEnterE.Invoke(*live);
    Drain();
    delayerInvokeCoroutine = {};
}

void DelayedTrigger::OnTriggerExit(Engine::Collider& other)
{
    if (!Counts(other))
        return;
    if (IsFilling())
    {
        // Stop the wait first, so its entry event cannot fire after this exit.
        StopRoutine(delayerInvokeCoroutine);
        delayerInvokeCoroutine = {};
        Drain();
    }
    OnTriggerExitE.Invoke(other);
}
