#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine
{
    class GameObject;
    template <class T>
    class TypeBuilder;

    // A verlet rope hung between two moving objects; its points feed a line renderer.
    class Rope : public Component
    {
    public:
        static void Reflect(TypeBuilder<Rope>& type);

        void SetAnchors(GameObject* start, GameObject* end);
        void SetSegments(int value);
        int Segments() const { return segments; }
        void SetLength(float value) { length = value > 0.01f ? value : 0.01f; }
        float Length() const { return length; }
        void SetIterations(int value) { iterations = value < 1 ? 1 : value; }
        glm::vec3 Gravity = glm::vec3(0.0f, -9.81f, 0.0f);

        // Segments + 1 points, first and last on the anchors.
        const std::vector<glm::vec3>& Points() const { return points; }
        float CurrentLength() const;
        // Lays the rope out straight between the anchors.
        void Reset();
        void Simulate(float deltaTime);

        void OnEnable() override;
        void LateUpdate() override;

    private:
        bool Anchors(glm::vec3& from, glm::vec3& to, bool report);

        Ref<GameObject> start;
        Ref<GameObject> end;
        std::vector<glm::vec3> points;
        std::vector<glm::vec3> previous;
        int segments = 12;
        float length = 3.0f;
        int iterations = 20;
        float damping = 0.02f;
        bool warned = false;
    };
}
