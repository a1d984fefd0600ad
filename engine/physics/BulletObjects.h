#pragma once

// Internal to engine/physics: the Bullet objects behind the physics components. The public
// headers only name these holders, so nothing outside the module sees Bullet.

#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace Engine::PhysicsDetail
{
    struct ColliderBullet
    {
        // Declared in the order they may be released: the shape reads the mesh, the object the shape.
        std::vector<float> ScaledPositions;
        std::unique_ptr<btTriangleIndexVertexArray> Mesh;
        std::unique_ptr<btCollisionShape> Shape;
        std::unique_ptr<btCollisionObject> Object;  // own object when static or a trigger
    };

    struct BodyBullet
    {
        std::unique_ptr<btCollisionShape> Empty;
        std::unique_ptr<btCompoundShape> Compound;  // when the parts need one
        std::unique_ptr<btRigidBody> Body;
    };

    struct JointBullet
    {
        std::unique_ptr<btTypedConstraint> Constraint;
    };

    // What a joint type needs to build its constraint: both bodies and the frames in each.
    struct JointEnds
    {
        btRigidBody& A;
        btRigidBody& B;
        btTransform FrameA;
        btTransform FrameB;
    };
}
