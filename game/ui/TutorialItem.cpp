#include "game/ui/TutorialItem.h"

#include "engine/core/GameObject.h"

namespace Morvane::UI
{
    void TutorialItem::Play() { GetGameObject().SetActive(true); }

    void TutorialItem::Stop() { GetGameObject().SetActive(false); }
}
