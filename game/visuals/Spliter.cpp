/*
 * Empties itself every frame by moving its children up to its own parent.
 */
#include "game/visuals/Spliter.h"

#include "engine/core/GameObject.h"

void Spliter::Update()
{
    Engine::Transform& transform = GetTransform();
    // Each move shortens the child list, which ends the loop; taking the last child avoids relying
    // on shifting indices.
    while (transform.ChildCount() > 0)
        transform.GetChild(transform.ChildCount() - 1)->SetParent(transform.Parent(), true);
}
