/*
 * Binds each concrete physics component type to the name that scene files use for it. The strings
 * are part of the scene format, so changing one breaks scenes that use the old name.
 */
#include "engine/physics/PhysicsRegistration.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RagDoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine
{
    void RegisterPhysicsComponents(ComponentRegistry& registry)
    {
        // Joint itself is not registered: it has pure virtual methods and cannot be created.
        registry.Register<Rigidbody>("Rigidbody");
        registry.Register<BoxCollider>("BoxCollider");
        registry.Register<SphereCollider>("SphereCollider");
        registry.Register<CapsuleCollider>("CapsuleCollider");
        registry.Register<MeshCollider>("MeshCollider");
        registry.Register<HingeJoint>("HingeJoint");
        registry.Register<CharacterJoint>("CharacterJoint");
        registry.Register<RagDoll>("RagDoll");
    }
}
