#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/ComponentRegistry.h"

#include <vector>

namespace Engine
{
    class Rigidbody;

    // Switches the bodies under this object between animated (kinematic, following the bone
    // Transforms the animation moves) and physical (dynamic, held together by their joints).
    class RagDoll : public Component
    {
    public:
        bool IsPhysical() const { return physical; }
        void SetPhysical(bool value);
        // The bodies found under this object when it was enabled (or last refreshed).
        const std::vector<Ref<Rigidbody>>& Bodies() const { return bodies; }
        void RefreshBodies();

        void OnEnable() override;

        static void Reflect(TypeBuilder<RagDoll>& type) { type.Field("physical", &RagDoll::physical); }

    private:
        void Apply();

        std::vector<Ref<Rigidbody>> bodies;
        bool physical = false;
    };
}
