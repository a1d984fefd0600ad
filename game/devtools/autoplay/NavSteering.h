#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace Engine
{
    class NavigationWorld;
}

// Turns "go there" into stick values: follows the corners of a navigation-mesh path from where
// the body stands, and when the body makes no progress for a while (a zombie, a closed gate, a
// corner it keeps rubbing) it sidesteps briefly and asks for a new path.
class NavSteering
{
public:
    struct Settings
    {
        float StuckSeconds = 2.0f;
        float ProgressStep = 0.25f;  // metres closer that count as progress
        float CornerRadius = 0.45f;
        float SlowRadius = 1.2f;  // full stick beyond, gentler inside, so pads are not overshot
        float MinStick = 0.4f;
        float SidestepSeconds = 0.5f;
    };

    NavSteering() = default;
    explicit NavSteering(Settings settings) : settings(settings) {}

    // Without a mesh the stick points straight at the goal.
    void SetNavigation(const Engine::NavigationWorld* navigation) { nav = navigation; }
    // A goal more than a few centimetres from the current one starts a new path.
    void SetGoal(glm::vec3 goal, float arriveRadius);
    void Clear();

    // The stick (x right = world +x, y up = world +z) for a body at position; zero once arrived.
    glm::vec2 Steer(glm::vec3 position, double time);

    bool HasGoal() const { return hasGoal; }
    bool Arrived() const { return arrived; }
    glm::vec3 Goal() const { return goal; }
    int Repaths() const { return repaths; }
    int Unstucks() const { return unstucks; }
    const std::vector<glm::vec3>& Corners() const { return corners; }

private:
    void Repath(glm::vec3 from);
    float Remaining(glm::vec3 position) const;

    Settings settings;
    const Engine::NavigationWorld* nav = nullptr;
    glm::vec3 goal{0.0f};
    float arriveRadius = 0.5f;
    bool hasGoal = false;
    bool needPath = false;
    bool arrived = false;
    std::vector<glm::vec3> corners;
    size_t corner = 0;
    float best = 0.0f;
    double lastProgress = 0.0;
    double sidestepUntil = -1.0;
    glm::vec2 sidestep{0.0f};
    int repaths = 0;
    int unstucks = 0;
};
