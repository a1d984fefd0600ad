#pragma once

#include "game/core/triggers/DelayedTrigger.h"

// The stand-on pay pad: a delayed trigger under its own name, so pads read as pay pads in scenes.
class PaymentTrigger : public DelayedTrigger
{
public:
    static void Reflect(Engine::TypeBuilder<PaymentTrigger>& type) { ReflectDelayed(type); }
};
