#include "engine/physics/CharacterJoint.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/JointFrame.h"

#include <algorithm>

namespace Engine
{
    void CharacterJoint::SetAxes(const glm::vec3& twist, const glm::vec3& swing)
    {
        twistAxis = twist;
        swingAxis = swing;
        Reconnect();
    }

    void CharacterJoint::SetLimits(float twistDegrees, float swing1Degrees, float swing2Degrees)
    {
        twistLimit = twistDegrees;
        swing1Limit = swing1Degrees;
        swing2Limit = swing2Degrees;
        Reconnect();
    }

    glm::quat CharacterJoint::FrameRotation() const
    {
        // Bullet's cone twist twists about the frame's X axis.
        return glm::quat_cast(PhysicsDetail::FrameAxes(twistAxis, swingAxis));
    }

    std::unique_ptr<btTypedConstraint> CharacterJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                                        const btTransform& frameB) const
    {
        auto cone = std::make_unique<btConeTwistConstraint>(a, b, frameA, frameB);
        auto span = [](float degrees) { return glm::radians(std::clamp(std::abs(degrees), 0.0f, 180.0f)); };
        cone->setLimit(span(swing1Limit), span(swing2Limit), span(twistLimit));
        return cone;
    }
}
