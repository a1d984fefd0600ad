/*
 * Steers a body over the ground plane towards a goal, returning a stick vector for the caller to
 * apply. SetGoal only marks that a path is needed; the next Steer call that is neither arrived nor
 * sidestepping builds it through Repath. Steer then compares Remaining with the best value so far
 * to notice a stuck body, and otherwise heads for the current corner. Times passed to Steer must
 * come from one clock that moves forward, since progress and sidesteps are stored as moments on
 * it.
 */
#include "game/devtools/autoplay/NavSteering.h"

#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavigationWorld.h"

#include <algorithm>

namespace
{
    glm::vec2 Flat(glm::vec3 v) { return {v.x, v.z}; }
}

void NavSteering::SetGoal(glm::vec3 target, float radius)
{
    // Set before the early return, so a repeated goal can still change its radius without costing
    // a new path.
    arriveRadius = radius;
    if (hasGoal && glm::distance(Flat(target), Flat(goal)) < 0.05f)
        return;
    goal = target;
    hasGoal = true;
    arrived = false;
    needPath = true;
}

void NavSteering::Clear()
{
    hasGoal = false;
    arrived = false;
    needPath = false;
    corners.clear();
    corner = 0;
}

void NavSteering::Repath(glm::vec3 from)
{
    ++repaths;
    corners.clear();
    corner = 0;
    Engine::NavMeshPath path;
    if (nav != nullptr && nav->HasNavMesh() && nav->CalculatePath(from, goal, path) && path.Status != Engine::NavMeshPathStatus::Invalid &&
        !path.Corners.empty())
    {
        corners = path.Corners;
        corner = 1;  // the first corner is where the body stands
    }
    // The goal itself is the last point: pads may sit a little off the walkable surface.
    corners.push_back(goal);
    if (corner >= corners.size())
        corner = corners.size() - 1;
    needPath = false;
}

float NavSteering::Remaining(glm::vec3 position) const
{
    // Before a path exists the straight distance stands in. Otherwise it is the leg to the current
    // corner plus the legs after it: 2 m to the corner and 3 m beyond gives 5.
    if (corners.empty())
        return glm::distance(Flat(position), Flat(goal));
    float total = glm::distance(Flat(position), Flat(corners[corner]));
    for (size_t i = corner + 1; i < corners.size(); ++i)
        total += glm::distance(Flat(corners[i - 1]), Flat(corners[i]));
    return total;
}

glm::vec2 NavSteering::Steer(glm::vec3 position, double time)
{
    if (!hasGoal)
        return glm::vec2(0.0f);
    glm::vec2 toGoal = Flat(goal) - Flat(position);
    // Standing still on purpose is no lack of progress.
    if (glm::length(toGoal) <= arriveRadius || (arrived && glm::length(toGoal) <= arriveRadius * 2.0f))
    {
        arrived = true;  // a small drift off the pad is no reason to walk again
        best = glm::length(toGoal);
        lastProgress = time;
        return glm::vec2(0.0f);
    }
    arrived = false;
    // Returning before the path is rebuilt lets the new path start from where the sidestep ends.
    if (time < sidestepUntil)
        return sidestep;
    if (needPath)
    {
        Repath(position);
        best = Remaining(position);
        lastProgress = time;
    }

    // Progress is judged on what is left to walk.
    float remaining = Remaining(position);
    // With a best of 10 m and a step of 0.25, the body must get below 9.75 m to reset the stuck
    // timer, so jitter does not count.
    if (remaining < best - settings.ProgressStep)
    {
        best = remaining;
        lastProgress = time;
    }
    else if (time - lastProgress > settings.StuckSeconds)
    {
        ++unstucks;
        glm::vec2 ahead = Flat(corners[corner]) - Flat(position);
        glm::vec2 side = glm::length(ahead) > 0.001f ? glm::normalize(glm::vec2(-ahead.y, ahead.x)) : glm::vec2(1.0f, 0.0f);
        // The side alternates with the count, so a second try goes the other way if the first was
        // blocked.
        sidestep = (unstucks % 2 == 0) ? side : -side;
        sidestepUntil = time + settings.SidestepSeconds;
        needPath = true;  // once the sidestep is over
        return sidestep;
    }

    // Stops at the last corner, so the goal itself is never skipped.
    while (corner + 1 < corners.size() && glm::distance(Flat(position), Flat(corners[corner])) < settings.CornerRadius)
        ++corner;
    glm::vec2 to = Flat(corners[corner]) - Flat(position);
    float distance = glm::length(to);
    if (distance < 1e-4f)
        return glm::vec2(0.0f);
    float strength = 1.0f;
    if (corner + 1 == corners.size())
        strength = std::clamp(distance / settings.SlowRadius, settings.MinStick, 1.0f);
    return to / distance * strength;
}
