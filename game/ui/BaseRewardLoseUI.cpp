#include "game/ui/BaseRewardLoseUI.h"

namespace Morvane::UI
{
    void BaseRewardLoseUI::OnNoThanksButtonClicked() { OnRestartButtonClicked(); }
}
