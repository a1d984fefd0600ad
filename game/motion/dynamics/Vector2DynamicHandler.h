#pragma once

#include "game/motion/dynamics/BaseDynamicHandler.h"
#include "game/motion/dynamics/SecondOrderDynamics.h"

#include <glm/glm.hpp>

namespace Veltrix::ProceduralEasing::Dynamics
{
    // Second-order dynamics of an engine 2-vector.
    class Vector2DynamicHandler final : public BaseDynamicHandler<glm::vec2, glm::vec2>
    {
    public:
        using BaseDynamicHandler::Init;
        void Init(glm::vec2 initialValue) override
        {
            const DynamicPreset& p = Parameters();
            // The new object replaces the previous one, so the motion restarts at initialValue
            // with zero velocity and with the f, z and r that Parameters returns at this moment.
            secondOrderDynamics = std::make_unique<Vector2SecondOrderDynamics>(p.f, p.z, p.r, ConvertIn(initialValue));
        }

    protected:
        glm::vec2 ConvertIn(glm::vec2 value) const override { return {value.x, value.y}; }
        glm::vec2 ConvertOut(glm::vec2 value) const override { return {value.x, value.y}; }
    };
}
