/*
 * Holds a hinge joint's axis and limits, from which its frame and Bullet constraint are built.
 */
#pragma once

#include "engine/physics/Joint.h"

namespace Engine
{
    // Rotation about one axis (in this object's space), optionally limited (degrees).
    class HingeJoint : public Joint
    {
    public:
        const glm::vec3& Axis() const { return axis; }
        void SetAxis(const glm::vec3& value);
        // The bounds may come in either order, and they are stored even when use is false.
        void SetLimits(bool use, float lowerDegrees, float upperDegrees);

        // The fields are bound to the members and not to the setters.
        static void Reflect(TypeBuilder<HingeJoint>& type)
        {
            ReflectJoint(type);
            type.Field("axis", &HingeJoint::axis)
                .Field("useLimits", &HingeJoint::useLimits)
                .Field("lowerLimit", &HingeJoint::lowerLimit)
                .Field("upperLimit", &HingeJoint::upperLimit);
        }

    protected:
        glm::quat FrameRotation() const override;
        void CreateConstraint(const PhysicsDetail::JointEnds& ends, PhysicsDetail::JointBullet& into) const override;

    private:
        friend class PhysicsWorld;
        glm::vec3 axis{1.0f, 0.0f, 0.0f};
        bool useLimits = false;
        // Has no effect while useLimits is false, which leaves the hinge free to turn all the way
        // round.
        float lowerLimit = -90.0f;
        float upperLimit = 90.0f;
    };
}
