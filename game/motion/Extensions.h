#pragma once

#include <glm/glm.hpp>

#include <cstdint>

namespace Veltrix
{
    // Small math helpers of the toolkit.
    class Extensions
    {
    public:
        // Compared as a signed 32-bit value, so layer 31 (the sign bit) never counts as included.
        static bool Includes(int32_t mask, int layer)
        {
            int32_t bit = static_cast<int32_t>(static_cast<uint32_t>(1) << (layer & 31));
            return (mask & bit) > 0;
        }

        // aValue's place between aMin and aMax (clamped to 0..1; 0 when the range is empty),
        // carried over to bMin..bMax; vectors component by component.
        static float Remap(float aValue, float aMin, float aMax, float bMin, float bMax)
        {
            float t = aMin == aMax ? 0.0f : glm::clamp((aValue - aMin) / (aMax - aMin), 0.0f, 1.0f);
            return bMin + (bMax - bMin) * t;
        }
        static glm::vec2 Remap(glm::vec2 aValue, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 bMin, glm::vec2 bMax)
        {
            return {Remap(aValue.x, aMin.x, aMax.x, bMin.x, bMax.x), Remap(aValue.y, aMin.y, aMax.y, bMin.y, bMax.y)};
        }
        static glm::vec3 Remap(glm::vec3 aValue, glm::vec3 aMin, glm::vec3 aMax, glm::vec3 bMin, glm::vec3 bMax)
        {
            return {Remap(aValue.x, aMin.x, aMax.x, bMin.x, bMax.x), Remap(aValue.y, aMin.y, aMax.y, bMin.y, bMax.y),
                    Remap(aValue.z, aMin.z, aMax.z, bMin.z, bMax.z)};
        }

        // Component by component: below min gives min, else above max gives max. With min above
        // max every value not below min gives max.
        static glm::vec2 Clamp(glm::vec2 value, glm::vec2 min, glm::vec2 max)
        {
            return {Clamp(value.x, min.x, max.x), Clamp(value.y, min.y, max.y)};
        }
        static glm::vec3 Clamp(glm::vec3 value, glm::vec3 min, glm::vec3 max)
        {
            return {Clamp(value.x, min.x, max.x), Clamp(value.y, min.y, max.y), Clamp(value.z, min.z, max.z)};
        }

    private:
        static float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
    };
}
