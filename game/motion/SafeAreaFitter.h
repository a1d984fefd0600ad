#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Veltrix
{
    // Fits its own rect transform into the screen's safe area (clear of notches and home bars),
    // once, on creation. Anchors are fractions, so a later resize keeps the same insets.
    class SafeAreaFitter : public Engine::Component
    {
    public:
        void Awake() override { FitSafeArea(); }
        void FitSafeArea();

        static void Reflect(Engine::TypeBuilder<SafeAreaFitter>& type) {}
    };
}
