#include "game/trade/CustomerUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/flow/LevelContext.h"
#include "game/zombies/TasteDataProvider.h"

void CustomerUI::SetRequestIcon(Taste taste)
{
    Engine::Image* image = requestImage.Get();
    LevelContext* level = LevelContext::Of(GetWorld());
    ::TasteDataProvider* tastes = level != nullptr ? level->Tastes() : nullptr;
    if (image != nullptr && tastes != nullptr)
        image->Sprite = tastes->GetSprite(taste);
}

// A canvas scaled to zero counts as hidden even while active.
bool CustomerUI::IsShown() const
{
    Engine::GameObject* canvas = unitCanvas.Get();
    return canvas != nullptr && canvas->ActiveSelf() && canvas->GetTransform().LocalScale().x > 0.0f;
}
