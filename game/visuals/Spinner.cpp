#include "game/visuals/Spinner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <cmath>

float Spinner::StartAngle(const glm::vec3& position, int activation)
{
    // A hash of the place, so coins side by side start apart; each further activation moves on by
    // the golden angle, so a spinner switched off and on again does not start where it did.
    const float hash = std::sin(glm::dot(position, glm::vec3(12.9898f, 78.233f, 37.719f))) * 43758.5453f;
    const float angle = (hash - std::floor(hash)) * 360.0f + static_cast<float>(activation) * 137.50776f;
    return std::fmod(angle, 360.0f);
}

// The start does not draw from the game's random stream: a coin put in a scene must not shift the
// seeded draws of the game around it.
void Spinner::OnEnable() { m_angle = StartAngle(GetTransform().Position(), activations++); }

void Spinner::Update()
{
    // Half a second at Speed 1 adds 180 degrees.
    m_angle += Speed * 360.0f * GetWorld().GetTime().DeltaTime();
    GetTransform().SetRotation(glm::angleAxis(glm::radians(-m_angle), glm::vec3(0, 1, 0)));
}
