#include "game/motion/ScreenRatioManager.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace Veltrix::CameraAspectSnapper
{
    int AspectRatioManager::ClosestState(const std::vector<AspectRatioState>& states, float ratio)
    {
        int best = -1;
        float bestDifference = 0.0f;
        for (int i = 0; i < static_cast<int>(states.size()); ++i)
        {
            float difference = std::abs(states[static_cast<size_t>(i)].Ratio() - ratio);
            // The best < 0 test accepts the first state whatever its difference, so bestDifference
            // needs no large starting value.
            if (best < 0 || difference < bestDifference)
            {
                best = i;
                bestDifference = difference;
            }
        }
        return best;
    }

    void AspectRatioManager::Update()
    {
        auto* input = GetWorld().GetService<Engine::Input>();
        if (input != nullptr && (input->ScreenWidth() != appliedWidth || input->ScreenHeight() != appliedHeight))
            Init();
    }

    void AspectRatioManager::Init()
    {
        auto* input = GetWorld().GetService<Engine::Input>();
        if (input == nullptr || !cameraHolder)
            return;
        appliedWidth = input->ScreenWidth();
        appliedHeight = input->ScreenHeight();
        float ratio = static_cast<float>(input->ScreenHeight()) / static_cast<float>(std::max(input->ScreenWidth(), 1));
        chosen = ClosestState(states, ratio);
        // No state, or one without a place: the camera stays where the scene put it.
        if (chosen < 0 || !states[static_cast<size_t>(chosen)].Point)
            return;
        const Engine::Transform& point = states[static_cast<size_t>(chosen)].Point->GetTransform();
        Engine::Transform& holder = cameraHolder->GetTransform();
        holder.SetPosition(point.Position());
        holder.SetRotation(point.Rotation());
    }
}
