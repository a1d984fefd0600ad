#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Morvane::UI
{
    // One animated hint of the hand-hint list: playing shows it, stopping hides it.
    class TutorialItem : public Engine::Component
    {
    public:
        virtual void Play();
        virtual void Stop();
    };
}
