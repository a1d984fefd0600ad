/*
 * Prints Level() plus one when the pop-up opens, since a purchase opens it before the new machine
 * is counted; with no level source it prints 1.
 */
#include "game/production/NewWorkerUI.h"

#include "game/core/flow/IExtractorsLevel.h"
#include "game/core/flow/SceneController.h"

#include <string>

void NewWorkerUI::Show()
{
    PopUpUI::Show();
    SceneController* scene = SceneController::InstanceOrNull();
    IExtractorsLevel* level = scene != nullptr ? scene->ExtractorsLevel() : nullptr;
    if (Engine::Text* text = levelText.Get())
        text->SetText(std::to_string((level != nullptr ? level->Level() : 0) + 1));
}
