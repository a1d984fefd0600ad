/*
 * Builds a Bullet cone twist constraint from two axes and three limits, with each setter storing
 * its values before it reconnects the joint.
 */
#include "engine/physics/CharacterJoint.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/JointFrame.h"

#include <algorithm>

namespace Engine
{
    void CharacterJoint::SetAxes(const glm::vec3& twist, const glm::vec3& swing)
    {
        // Both axes are stored before the single Reconnect, so no joint is built from a new twist
        // and an old swing.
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

    void CharacterJoint::CreateConstraint(const PhysicsDetail::JointEnds& ends, PhysicsDetail::JointBullet& into) const
    {
        auto cone = std::make_unique<btConeTwistConstraint>(ends.A, ends.B, ends.FrameA, ends.FrameB);
        // The sign is dropped and the angle capped: -45 counts as 45, and 270 as 180.
        auto span = [](float degrees) { return glm::radians(std::clamp(std::abs(degrees), 0.0f, 180.0f)); };
        // Bullet wants both swings before the twist, unlike SetLimits.
        cone->setLimit(span(swing1Limit), span(swing2Limit), span(twistLimit));
        into.Constraint = std::move(cone);
    }
}
