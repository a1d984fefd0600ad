#include "game/ui/BaseRewardWinUI.h"

namespace Morvane::UI
{
    void BaseRewardWinUI::NoThanksButtonClicked() { OnContinueButtonClicked(); }
}
