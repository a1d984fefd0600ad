#pragma once

namespace Engine
{
    class ComponentRegistry;

    // Makes Rigidbody, the colliders, the joints and RagDoll nameable in scene files.
    void RegisterPhysicsComponents(ComponentRegistry& registry);
}
