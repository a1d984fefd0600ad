#pragma once

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

#include <vector>

// One taste's part of the hunt zone: an axis-aligned box and spawn markers. New zombies appear at
// markers no camera sees, so they do not pop up in view.
class ZoneBounds : public Engine::Component
{
public:
    // True and a marker's position when at least one marker is out of every camera's view.
    bool GetPointOutOfView(glm::vec3& point);
    glm::vec3 GeneratePoint();
    glm::vec3 ClampPoint(glm::vec3 value) const;

    glm::vec3 Lower() const;
    glm::vec3 Upper() const;

    static void Reflect(Engine::TypeBuilder<ZoneBounds>& type)
    {
        type.Field("upperCorner", &ZoneBounds::upperCorner)
            .Field("bottomCorner", &ZoneBounds::bottomCorner)
            .Field("spawns", &ZoneBounds::spawns);
    }

private:
    Engine::Ref<Engine::GameObject> upperCorner;
    Engine::Ref<Engine::GameObject> bottomCorner;
    std::vector<Engine::Ref<Engine::MeshRenderer>> spawns;
    std::vector<glm::vec3> outOfView;
};
