#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    class GameObject;

    // Chooses whether an offset or rotation is given along the world's axes or the object's own.
    enum class Space : int32_t
    {
        World = 0,
        Self = 1,
    };

    // Position, rotation and scale of one scene object relative to its parent.
    class Transform
    {
    public:
        explicit Transform(GameObject& owner) : gameObject(owner) {}

        GameObject& GetGameObject() const { return gameObject; }

        const glm::vec3& LocalPosition() const { return localPosition; }
        const glm::quat& LocalRotation() const { return localRotation; }
        const glm::vec3& LocalScale() const { return localScale; }
        void SetLocalPosition(const glm::vec3& value);
        void SetLocalRotation(const glm::quat& value);
        void SetLocalScale(const glm::vec3& value);
        glm::vec3 LocalEulerAngles() const;  // degrees
        void SetLocalEulerAngles(const glm::vec3& degrees);

        glm::vec3 Position() const;
        glm::quat Rotation() const;
        glm::vec3 LossyScale() const;
        void SetPosition(const glm::vec3& value);
        void SetRotation(const glm::quat& value);
        glm::vec3 EulerAngles() const;  // degrees
        void SetEulerAngles(const glm::vec3& degrees);
        void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);

        // Forward is +Z, right is +X and up is +Y. They come from the rotation alone, so scale
        // does not change their length.
        glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
        glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
        glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

        const glm::mat4& LocalToWorldMatrix() const;
        glm::mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }
        glm::vec3 TransformPoint(const glm::vec3& point) const;
        glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
        // Applies rotation only, so length is kept, unlike TransformPoint, which also scales and
        // moves.
        glm::vec3 TransformDirection(const glm::vec3& direction) const { return Rotation() * direction; }
        glm::vec3 InverseTransformDirection(const glm::vec3& direction) const { return glm::inverse(Rotation()) * direction; }

        void Translate(const glm::vec3& offset, Space space = Space::Self);
        void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
        void LookAt(const glm::vec3& worldPoint, const glm::vec3& up = glm::vec3(0, 1, 0));

        // Grows when the world pose may have changed. Read it after Position() or the matrix:
        // while the count stays the same, so does the pose (a mover's children count too).
        uint32_t ChangeCount() const { return changes; }

        Transform* Parent() const { return parent; }
        // Reparents; with keepWorld the world position, rotation and scale stay as they were.
        // A null parent makes the object a root of its scene. Parenting under a descendant is refused.
        bool SetParent(Transform* newParent, bool keepWorld = true);
        size_t ChildCount() const { return children.size(); }
        Transform* GetChild(size_t index) const { return children[index]; }
        const std::vector<Transform*>& Children() const { return children; }
        // Room for this many children, for a parent that takes them during play.
        void ReserveChildren(size_t count) { children.reserve(count); }
        int SiblingIndex() const;
        Transform* Find(const std::string& path) const;  // "Child/Grandchild"
        Transform* Root();
        bool IsChildOf(const Transform* other) const;

    private:
        // World cuts parent and child links directly when it destroys an object.
        friend class GameObject;
        friend class World;
        void MarkDirty();

        GameObject& gameObject;
        Transform* parent = nullptr;
        std::vector<Transform*> children;
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 localScale{1.0f};
        mutable glm::mat4 worldMatrix{1.0f};
        mutable bool dirty = true;
        uint32_t changes = 0;
    };
}
