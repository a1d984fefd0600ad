#pragma once

#include "game/motion/dynamics/BaseDynamicHandler.h"
#include "game/motion/dynamics/SecondOrderDynamics.h"

#include <glm/glm.hpp>

namespace Veltrix::ProceduralEasing::Dynamics
{
    // Second-order dynamics of an engine 3-vector.
    class Vector3DynamicHandler final : public BaseDynamicHandler<glm::vec3, glm::vec3>
    {
    public:
        using BaseDynamicHandler::Init;
        void Init(glm::vec3 initialValue) override
        {
            const DynamicPreset& p = Parameters();
            // Calling Init again discards the running integrator with its velocity and previous
            // input; a changed f, z or r takes effect here, because Setup turns them into fixed
            // coefficients.
            secondOrderDynamics = std::make_unique<Vector3SecondOrderDynamics>(p.f, p.z, p.r, ConvertIn(initialValue));
        }

    protected:
        glm::vec3 ConvertIn(glm::vec3 value) const override { return {value.x, value.y, value.z}; }
        glm::vec3 ConvertOut(glm::vec3 value) const override { return {value.x, value.y, value.z}; }
    };
}
