#include "engine/physics/HingeJoint.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/JointFrame.h"

namespace Engine
{
    void HingeJoint::SetAxis(const glm::vec3& value)
    {
        axis = value;
        Reconnect();
    }

    void HingeJoint::SetLimits(bool use, float lowerDegrees, float upperDegrees)
    {
        useLimits = use;
        lowerLimit = lowerDegrees;
        upperLimit = upperDegrees;
        Reconnect();
    }

    glm::quat HingeJoint::FrameRotation() const
    {
        // Bullet's hinge turns about the frame's Z axis.
        const glm::mat3 axes = PhysicsDetail::FrameAxes(axis, glm::vec3(0, 1, 0));
        return glm::quat_cast(glm::mat3(axes[1], axes[2], axes[0]));
    }

    std::unique_ptr<btTypedConstraint> HingeJoint::CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                                                    const btTransform& frameB) const
    {
        auto hinge = std::make_unique<btHingeConstraint>(a, b, frameA, frameB);
        if (useLimits)
            hinge->setLimit(glm::radians(std::min(lowerLimit, upperLimit)), glm::radians(std::max(lowerLimit, upperLimit)));
        return hinge;
    }
}
