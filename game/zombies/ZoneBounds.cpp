/*
 * Picks and limits positions in a zone: a random spawn marker out of view, a random point in the
 * box, or a given point moved into it. The box is read from the two corner objects on every call,
 * so moving a corner moves the zone, and a corner that is not set counts as this object's own
 * position.
 */
#include "game/zombies/ZoneBounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/foundation/Extensions.h"

#include <algorithm>

glm::vec3 ZoneBounds::Lower() const
{
    Engine::GameObject* corner = bottomCorner.Get();
    return corner != nullptr ? corner->GetTransform().Position() : GetTransform().Position();
}

glm::vec3 ZoneBounds::Upper() const
{
    Engine::GameObject* corner = upperCorner.Get();
    return corner != nullptr ? corner->GetTransform().Position() : GetTransform().Position();
}

bool ZoneBounds::GetPointOutOfView(glm::vec3& point)
{
    // A member reused as scratch space; without the clear, markers from the last call could be
    // picked.
    outOfView.clear();
    for (const auto& marker : spawns)
        if (Engine::MeshRenderer* renderer = marker.Get())
            if (!Extensions::SeenByAnyCamera(*renderer))
                outOfView.push_back(renderer->GetTransform().Position());
    if (outOfView.empty())
    {
        point = glm::vec3(0.0f);
        return false;
    }
    point = outOfView[static_cast<size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(outOfView.size())))];
    return true;
}

glm::vec3 ZoneBounds::GeneratePoint()
{
    glm::vec3 lower = Lower();
    glm::vec3 upper = Upper();
    Engine::Random& random = GetWorld().GetRandom();
    return {random.Range(lower.x, upper.x), random.Range(lower.y, upper.y), random.Range(lower.z, upper.z)};
}

glm::vec3 ZoneBounds::ClampPoint(glm::vec3 value) const
{
    glm::vec3 lower = Lower();
    glm::vec3 upper = Upper();
    // Axes are independent: with x from 0 to 10, 12 becomes 10.
    for (int axis = 0; axis < 3; ++axis)
    {
        if (value[axis] < lower[axis])
            value[axis] = lower[axis];
        else if (value[axis] > upper[axis])
            value[axis] = upper[axis];
    }
    return value;
}
