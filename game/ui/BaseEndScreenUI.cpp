#include "game/ui/BaseEndScreenUI.h"

namespace Morvane::UI
{
    void BaseEndScreenUI::SetCoinsFlight(ICoinsFlight*, Engine::Component*) {}
}
