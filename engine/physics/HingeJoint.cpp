/*
 * Builds a Bullet hinge from an axis and optional limits; each setter stores its values, then
 * reconnects the joint.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"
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
        // This cyclic shift of the columns moves the first axis to Z without changing handedness;
        // swapping two columns would mirror the frame.
        return glm::quat_cast(glm::mat3(axes[1], axes[2], axes[0]));
    }

    void HingeJoint::CreateConstraint(const PhysicsDetail::JointEnds& ends, PhysicsDetail::JointBullet& into) const
    {
        auto hinge = std::make_unique<btHingeConstraint>(ends.A, ends.B, ends.FrameA, ends.FrameB);
        // Bullet reads a lower limit above the upper as no limit, hence the sorting: 30 and -30
        // become -30 to 30.
        if (useLimits)
            hinge->setLimit(glm::radians(std::min(lowerLimit, upperLimit)), glm::radians(std::max(lowerLimit, upperLimit)));
        into.Constraint = std::move(hinge);
    }
}
