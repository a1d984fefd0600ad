#include "game/production/NewWorkerUI.h"

#include "game/core/flow/IExtractorsLevel.h"
#include "game/core/flow/LevelContext.h"

#include <string>

void NewWorkerUI::Show()
{
    PopUpUI::Show();
    LevelContext* context = LevelContext::Of(GetWorld());
    IExtractorsLevel* level = context != nullptr ? context->ExtractorsLevel() : nullptr;
    if (Engine::Text* text = levelText.Get())
        text->SetText(std::to_string((level != nullptr ? level->Level() : 0) + 1));
}
