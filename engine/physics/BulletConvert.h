#pragma once

// Internal to engine/physics: glm <-> Bullet conversions. Only sources include Bullet.

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine::PhysicsDetail
{
    inline btVector3 ToBt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
    inline btQuaternion ToBt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
    inline glm::vec3 ToGlm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
    inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

    inline btTransform MakeTransform(const glm::vec3& position, const glm::quat& rotation)
    {
        return btTransform(ToBt(rotation), ToBt(position));
    }

    // Tags in btCollisionObject::getUserIndex(): what getUserPointer() points at.
    constexpr int OwnerCollider = 1;
    constexpr int OwnerRigidbody = 2;
}
