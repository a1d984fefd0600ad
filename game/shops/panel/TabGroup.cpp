#include "game/shops/panel/TabGroup.h"

#include "game/services/Taptic.h"

void TabGroup::Start()
{
    for (size_t i = 0; i < tabs.size(); ++i)
        if (Tab* tab = tabs[i].Get())
        {
            if (i == 0)
                tab->Show();  // raised before the group listens: no haptic at start
            else
                tab->Hide();
        }
    tabSubscriptions.clear();
    tabSubscriptions.reserve(tabs.size());
    for (const auto& ref : tabs)
        if (Tab* tab = ref.Get())
        {
            tab->Init();
            tabSubscriptions.emplace_back(tab->OnTabActivated, [this](Tab* activated) { OnTabActivated(activated); });
        }
}

void TabGroup::OnTabActivated(Tab* activatedTab)
{
    Taptic::Light();
    for (const auto& ref : tabs)
        if (Tab* tab = ref.Get(); tab != nullptr && tab != activatedTab)
            tab->Hide();
}
