#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <cmath>

namespace Engine
{
    void Transform::MarkDirty()
    {
        if (dirty)
            return;
        dirty = true;
        ++changes;
        for (Transform* child : children)
            child->MarkDirty();
    }

    // Setting what is already there changes nothing: an animator writes the same pose to about
    // half its bones each frame, and marking them would make every reader look again.
    void Transform::SetLocalPosition(const glm::vec3& value)
    {
        if (value == localPosition)
            return;
        localPosition = value;
        dirty = false;  // force propagation even if already flagged
        MarkDirty();
    }

    void Transform::SetLocalRotation(const glm::quat& value)
    {
        const glm::quat normalized = glm::normalize(value);
        if (normalized == localRotation)
            return;
        localRotation = normalized;
        dirty = false;
        MarkDirty();
    }

    void Transform::SetLocalScale(const glm::vec3& value)
    {
        if (value == localScale)
            return;
        localScale = value;
        dirty = false;
        MarkDirty();
    }

    glm::vec3 Transform::LocalEulerAngles() const { return glm::degrees(glm::eulerAngles(localRotation)); }
    void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(glm::quat(glm::radians(degrees))); }

    const glm::mat4& Transform::LocalToWorldMatrix() const
    {
        if (dirty)
        {
            // Scale applies first, then rotation, then translation: with scale 2, no rotation and
            // position (5,0,0), the point (1,0,0) lands at (7,0,0).
            glm::mat4 local =
                glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
            worldMatrix = parent != nullptr ? parent->LocalToWorldMatrix() * local : local;
            dirty = false;
        }
        return worldMatrix;
    }

    glm::vec3 Transform::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

    glm::quat Transform::Rotation() const
    {
        glm::quat rotation = localRotation;
        for (const Transform* at = parent; at != nullptr; at = at->parent)
            rotation = at->localRotation * rotation;
        return rotation;
    }

    glm::vec3 Transform::LossyScale() const
    {
        glm::vec3 scale = localScale;
        // A plain product per axis. It cannot express the shear that a rotated child gets under an
        // unevenly scaled parent.
        for (const Transform* at = parent; at != nullptr; at = at->parent)
            scale *= at->localScale;
        return scale;
    }

    void Transform::SetPosition(const glm::vec3& value)
    {
        if (parent == nullptr)
        {
            SetLocalPosition(value);
            return;
        }
        const glm::mat4 parentMatrix = parent->LocalToWorldMatrix();
        // Under a parent scaled to nothing every local position lands on the parent's origin, and
        // the inverse would be all NaN: keep the local position for when the parent grows back.
        if (std::abs(glm::determinant(glm::mat3(parentMatrix))) < 1e-12f)
            return;
        SetLocalPosition(glm::vec3(glm::inverse(parentMatrix) * glm::vec4(value, 1.0f)));
    }

    void Transform::SetRotation(const glm::quat& value)
    {
        SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * value : value);
    }

    glm::vec3 Transform::EulerAngles() const { return glm::degrees(glm::eulerAngles(Rotation())); }
    void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(glm::quat(glm::radians(degrees))); }

    void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation)
    {
        SetPosition(position);
        SetRotation(rotation);
    }

    glm::vec3 Transform::TransformPoint(const glm::vec3& point) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(point, 1.0f)); }

    glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const
    {
        return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(point, 1.0f));
    }

    void Transform::Translate(const glm::vec3& offset, Space space)
    {
        // A Self offset is turned but not scaled, so one unit stays one world unit even under a
        // scaled parent.
        SetPosition(Position() + (space == Space::Self ? Rotation() * offset : offset));
    }

    void Transform::Rotate(const glm::vec3& eulerDegrees, Space space)
    {
        glm::quat delta(glm::radians(eulerDegrees));
        // Multiplying on the right turns about the object's own axes, on the left about the
        // world's.
        if (space == Space::Self)
            SetLocalRotation(localRotation * delta);
        else
            SetRotation(delta * Rotation());
    }

    void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& up)
    {
        glm::vec3 direction = worldPoint - Position();
        // Closer than about 1e-6 units there is no usable direction to normalize, so the rotation
        // is kept.
        if (glm::dot(direction, direction) < 1e-12f)
            return;
        direction = glm::normalize(direction);
        // An up vector nearly parallel to the view gives no sideways axis. Looking straight up
        // with the default up has a dot product of 1, so +Z is used instead.
        glm::vec3 useUp = std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f ? glm::vec3(0, 0, 1) : up;
        // quatLookAtLH points +Z at the target, matching Forward().
        SetRotation(glm::quatLookAtLH(direction, useUp));
    }

    // The search starts at this node, so a transform counts as its own child; SetParent relies on
    // that to refuse itself as parent.
    bool Transform::IsChildOf(const Transform* other) const
    {
        for (const Transform* at = this; at != nullptr; at = at->parent)
            if (at == other)
                return true;
        return false;
    }

    bool Transform::SetParent(Transform* newParent, bool keepWorld)
    {
        if (newParent == parent)
            return true;
        if (newParent != nullptr && newParent->IsChildOf(this))
            return false;

        // Read before relinking, since these values come from the old parent chain.
        glm::vec3 worldPosition = Position();
        glm::quat worldRotation = Rotation();
        glm::vec3 worldScale = LossyScale();
        World& world = gameObject.GetWorld();
        Scene* scene = gameObject.GetScene();

        // Only parentless objects are listed in a scene's roots, so the object leaves either its
        // parent's list or the scene's.
        if (parent != nullptr)
            std::erase(parent->children, this);
        else if (scene != nullptr)
            world.MoveToScene(gameObject, nullptr);

        parent = newParent;
        if (parent != nullptr)
        {
            parent->children.push_back(this);
            gameObject.scene = nullptr;
        }
        else
        {
            world.MoveToScene(gameObject, scene);
        }

        if (keepWorld)
        {
            glm::quat parentRotation = parent != nullptr ? parent->Rotation() : glm::quat(1, 0, 0, 0);
            glm::vec3 parentScale = parent != nullptr ? parent->LossyScale() : glm::vec3(1.0f);
            localRotation = glm::normalize(glm::inverse(parentRotation) * worldRotation);
            // World scale 6 under a parent scale of 2 gives local 3. A zero parent axis cannot be
            // divided by, so the world value is stored as it is.
            for (int axis = 0; axis < 3; ++axis)
                localScale[axis] = parentScale[axis] != 0.0f ? worldScale[axis] / parentScale[axis] : worldScale[axis];
            localPosition =
                parent != nullptr ? glm::vec3(glm::inverse(parent->LocalToWorldMatrix()) * glm::vec4(worldPosition, 1.0f)) : worldPosition;
        }
        // The fields above were written without the setters, and a new parent changes the world
        // matrix even when keepWorld is false.
        dirty = false;
        MarkDirty();
        gameObject.RefreshActiveInHierarchy();
        return true;
    }

    int Transform::SiblingIndex() const
    {
        // Roots report 0 whatever their place in the scene.
        if (parent == nullptr)
            return 0;
        auto at = std::find(parent->children.begin(), parent->children.end(), this);
        return static_cast<int>(at - parent->children.begin());
    }

    // Matches one path segment per level and backtracks: for "A/B", if the first child named A has
    // no B, the next A is tried. Inactive children match too.
    Transform* Transform::Find(const std::string& path) const
    {
        size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        for (Transform* child : children)
        {
            if (child->gameObject.Name() != head)
                continue;
            if (slash == std::string::npos)
                return child;
            if (Transform* found = child->Find(path.substr(slash + 1)))
                return found;
        }
        return nullptr;
    }

    Transform* Transform::Root()
    {
        Transform* at = this;
        while (at->parent != nullptr)
            at = at->parent;
        return at;
    }
}
