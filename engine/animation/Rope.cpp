/*
 * Simulates a rope as a row of points between two anchor objects. Each step moves the inner points
 * by their momentum and gravity, pins the ends to the anchors, then repeatedly corrects
 * neighbouring points towards the segment length. Velocity is not stored but comes from the
 * difference between the current and previous positions, so the two lists must keep the same size.
 */
#include "engine/animation/Rope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>

namespace Engine
{
    void Rope::Reflect(TypeBuilder<Rope>& type)
    {
        type.Field("start", &Rope::start)
            .Field("end", &Rope::end)
            .Field("segments", &Rope::segments)
            .Field("length", &Rope::length)
            .Field("iterations", &Rope::iterations)
            .Field("damping", &Rope::damping)
            .Field("gravity", &Rope::Gravity);
    }

    void Rope::SetAnchors(GameObject* startObject, GameObject* endObject)
    {
        start = startObject;
        end = endObject;
        warned = false;
        Reset();
    }

    // The point count depends on the segments, so the rope is laid out afresh and its current
    // swing is lost.
    void Rope::SetSegments(int value)
    {
        segments = std::clamp(value, 1, 1000);
        Reset();
    }

    // Gives the world positions of both anchors. On false, from and to are not set and must not be
    // read.
    bool Rope::Anchors(glm::vec3& from, glm::vec3& to, bool report)
    {
        if (!start || !end)
        {
            if (report && !warned)
                Log::Warning("Rope on '" + GetGameObject().Name() + "': needs both a start and an end object", &GetGameObject());
            warned = true;
            return false;
        }
        from = start->GetTransform().Position();
        to = end->GetTransform().Position();
        return true;
    }

    // Reflected fields can be filled without passing through the setters, so their ranges are
    // enforced here before use. At least one segment is needed because the code divides by it.
    void Rope::OnEnable()
    {
        segments = std::clamp(segments, 1, 1000);
        length = std::max(length, 0.01f);
        iterations = std::max(iterations, 1);
        damping = std::clamp(damping, 0.0f, 1.0f);
        Reset();
    }

    void Rope::Reset()
    {
        glm::vec3 from, to;
        // Code often adds the rope first and sets its anchors next: only a running rope complains.
        if (!Anchors(from, to, false))
        {
            // Without anchors the rope has no points. Simulate sees the size mismatch and lays it
            // out once both anchors exist.
            points.clear();
            previous.clear();
            return;
        }
        points.resize(static_cast<size_t>(segments) + 1);
        // Spaces segments + 1 points evenly: 12 segments give 13 points, with point 6 halfway.
        for (int i = 0; i <= segments; ++i)
            points[static_cast<size_t>(i)] = glm::mix(from, to, static_cast<float>(i) / static_cast<float>(segments));
        // Equal positions mean zero velocity, so the rope starts at rest.
        previous = points;
    }

    // Measures the rope as it hangs, which can differ from the set length while it is stretched or
    // slack. It is 0 when there are no points.
    float Rope::CurrentLength() const
    {
        float total = 0.0f;
        for (size_t i = 1; i < points.size(); ++i)
            total += glm::distance(points[i - 1], points[i]);
        return total;
    }

    void Rope::Simulate(float deltaTime)
    {
        glm::vec3 from, to;
        if (!Anchors(from, to, true) || !(deltaTime > 0.0f))
            return;
        if (points.size() != static_cast<size_t>(segments) + 1)
            Reset();
        // Gravity's displacement for one step: -9.81 at 1/60 s is about -0.0027 units.
        const glm::vec3 pull = Gravity * deltaTime * deltaTime;
        for (size_t i = 1; i + 1 < points.size(); ++i)
        {
            const glm::vec3 velocity = (points[i] - previous[i]) * (1.0f - damping);
            previous[i] = points[i];
            points[i] += velocity + pull;
        }
        // The previous ends are set as well, so a moving anchor leaves no velocity behind in the
        // end points.
        points.front() = previous.front() = from;
        points.back() = previous.back() = to;

        const float segment = length / static_cast<float>(segments);
        const size_t last = points.size() - 1;
        // Correcting one segment disturbs its neighbours, so several passes are needed to settle;
        // more passes make a stiffer rope. If the anchors are farther apart than the length, it
        // stays stretched.
        for (int pass = 0; pass < iterations; ++pass)
        {
            for (size_t i = 0; i < last; ++i)
            {
                const glm::vec3 delta = points[i + 1] - points[i];
                const float distance = glm::length(delta);
                // Points that coincide give no direction to push along, and dividing by the
                // distance would fail.
                if (distance < 1e-6f)
                    continue;
                // Positive when too long, negative when too short. With a segment of 0.25 and a
                // distance of 0.5 the correction is 0.25 long, 0.125 for each point of a free
                // pair. A rope of one segment has both ends pinned and is left alone.
                const glm::vec3 correction = delta * ((distance - segment) / distance);
                // Pinned ends never move; a free pair shares the correction.
                if (i == 0)
                    points[i + 1] -= i + 1 == last ? glm::vec3(0.0f) : correction;
                else if (i + 1 == last)
                    points[i] += correction;
                else
                {
                    points[i] += correction * 0.5f;
                    points[i + 1] -= correction * 0.5f;
                }
            }
        }
    }

    void Rope::LateUpdate() { Simulate(GetWorld().GetTime().DeltaTime()); }
}
