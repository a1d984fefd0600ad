#include "engine/physics/RagDoll.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace Engine
{
    void RagDoll::OnEnable()
    {
        RefreshBodies();
        Apply();
    }

    void RagDoll::RefreshBodies()
    {
        bodies.clear();
        for (Rigidbody* body : GetGameObject().GetComponentsInChildren<Rigidbody>(true))
            bodies.emplace_back(body);
    }

    void RagDoll::SetPhysical(bool value)
    {
        physical = value;
        Apply();
    }

    void RagDoll::Apply()
    {
        // Kinematic bodies keep the velocity Bullet derived from the animation, so a switch to
        // physical carries the motion on.
        for (const Ref<Rigidbody>& body : bodies)
            if (Rigidbody* live = body.Get())
                live->SetIsKinematic(!physical);
    }
}
