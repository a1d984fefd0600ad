/*
 * Advances an angle each frame and writes it as a rotation about Y, replacing any tilt.
 */
#include "game/visuals/Spinner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

// Each enabling draws a new angle, so spinners do not turn in step.
void Spinner::OnEnable() { m_angle = GetWorld().GetRandom().Range(0.0f, 360.0f); }

void Spinner::Update()
{
    // Half a second at Speed 1 adds 180 degrees.
    m_angle += Speed * 360.0f * GetWorld().GetTime().DeltaTime();
    GetTransform().SetRotation(glm::angleAxis(glm::radians(-m_angle), glm::vec3(0, 1, 0)));
}
