#pragma once

#include <functional>

namespace Morvane::SceneFaders
{
    // A cover animation: in, out, or at once either way.
    class ISceneFaderAnimation
    {
    public:
        virtual ~ISceneFaderAnimation() = default;
        virtual void Show(std::function<void()> callback) = 0;
        virtual void Hide(std::function<void()> callback) = 0;
        virtual void ShowImmediately() = 0;
        virtual void HideImmediately() = 0;
    };
}
