/*
 * Marks the level as wired once Start has run.
 */
#include "game/core/SceneController.h"

void SceneController::Start()
{
    wired = true;
}
