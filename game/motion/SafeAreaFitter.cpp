/*
 * Turns the safe area, given in pixels, into the anchors of the rect transform on the same object.
 */
#include "game/motion/SafeAreaFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Veltrix
{
    void SafeAreaFitter::FitSafeArea()
    {
        auto* rect = GetComponent<Engine::RectTransform>();
        auto* input = GetWorld().GetService<Engine::Input>();
        if (rect == nullptr || input == nullptr)
            return;
        // At least 1, so the divisions below hold for a zero-sized screen.
        float width = static_cast<float>(std::max(input->ScreenWidth(), 1));
        float height = static_cast<float>(std::max(input->ScreenHeight(), 1));
        // Input measures the safe area from the top-left; anchors count from the bottom-left.
        glm::vec2 topLeft = input->SafeAreaMin();
        glm::vec2 bottomRight = input->SafeAreaMax();
        // On a 1000x2000 screen with a safe area from (0, 100) to (1000, 1950), position.y is 2000
        // - 1950 = 50 and size.y 1850, giving vertical anchors 0.025 and 0.95.
        glm::vec2 position(topLeft.x, height - bottomRight.y);
        glm::vec2 size = bottomRight - topLeft;
        rect->AnchorMin = {position.x / width, position.y / height};
        rect->AnchorMax = {(position.x + size.x) / width, (position.y + size.y) / height};
    }
}
