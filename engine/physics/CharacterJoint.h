#pragma once

#include "engine/physics/Joint.h"

namespace Engine
{
    // A ball joint with a cone of swing and a limited twist: shoulders, hips, neck of a rag doll.
    // twistAxis and swingAxis are in this object's space; limits are in degrees.
    class CharacterJoint : public Joint
    {
    public:
        void SetAxes(const glm::vec3& twist, const glm::vec3& swing);
        void SetLimits(float twistDegrees, float swing1Degrees, float swing2Degrees);

        static void Reflect(TypeBuilder<CharacterJoint>& type)
        {
            ReflectJoint(type);
            type.Field("twistAxis", &CharacterJoint::twistAxis)
                .Field("swingAxis", &CharacterJoint::swingAxis)
                .Field("twistLimit", &CharacterJoint::twistLimit)
                .Field("swing1Limit", &CharacterJoint::swing1Limit)
                .Field("swing2Limit", &CharacterJoint::swing2Limit);
        }

    protected:
        glm::quat FrameRotation() const override;
        void CreateConstraint(const PhysicsDetail::JointEnds& ends, PhysicsDetail::JointBullet& into) const override;

    private:
        friend class PhysicsWorld;
        glm::vec3 twistAxis{1.0f, 0.0f, 0.0f};
        glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
        float twistLimit = 20.0f;
        float swing1Limit = 45.0f;
        float swing2Limit = 45.0f;
    };
}
