#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

namespace Morvane::UI
{
    // A row of star slots: the first count show a filled star, the rest an empty slot.
    class StarsUI : public Engine::Component
    {
    public:
        void SetCount(int count);

        static void Reflect(Engine::TypeBuilder<StarsUI>& type)
        {
            type.Field("stars", &StarsUI::stars)
                .Field("starIcon", &StarsUI::starIcon)
                .Field("starBackgroundIcon", &StarsUI::starBackgroundIcon);
        }

        std::vector<Engine::Ref<Engine::Image>>& Stars() { return stars; }

    private:
        std::vector<Engine::Ref<Engine::Image>> stars;
        std::string starIcon = "star";
        std::string starBackgroundIcon = "star_empty";
    };
}
