#pragma once

#include "game/motion/dynamics/BaseDynamicHandler.h"
#include "game/motion/dynamics/SecondOrderDynamics.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Veltrix::ProceduralEasing::Dynamics
{
    // Second-order dynamics of an engine quaternion, followed as x, y, z, w (the result is not normalised).
    class QuaternionDynamicHandler final : public BaseDynamicHandler<glm::quat, glm::vec4>
    {
    public:
        using BaseDynamicHandler::Init;
        void Init(glm::quat initialValue) override
        {
            const DynamicPreset& p = Parameters();
            // Starts at the given rotation's components and takes the preset's numbers as they are
            // now.
            secondOrderDynamics = std::make_unique<QuaternionSecondOrderDynamics>(p.f, p.z, p.r, ConvertIn(initialValue));
        }

    protected:
        glm::vec4 ConvertIn(glm::quat value) const override { return {value.x, value.y, value.z, value.w}; }
        // The glm::quat constructor takes w first, unlike the vector. Identity goes in as (0, 0,
        // 0, 1) and is rebuilt as quat(1, 0, 0, 0).
        glm::quat ConvertOut(glm::vec4 value) const override { return glm::quat(value.w, value.x, value.y, value.z); }
    };
}
