#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseUIBehaviour.h"

#include <glm/glm.hpp>

#include <string>

namespace Morvane::UI
{
    // The coins counter, bound to the stored coin count.
    class CoinsUI : public BaseUIBehaviour
    {
    public:
        // A counter in a level scene appears after start-up has completed, so it binds itself then.
        void Start() override;
        void Init() override;
        void SetCoinsText(int coinsCount);
        glm::vec3 CoinsIconPosition() const;
        Engine::Text* CoinsText() const { return coinsText.Get(); }

        static void Reflect(Engine::TypeBuilder<CoinsUI>& type)
        {
            ReflectPanel(type);
            type.Field("coinsText", &CoinsUI::coinsText)
                .Field("coinsIcon", &CoinsUI::coinsIcon)
                .Field("smallNumberFormat", &CoinsUI::smallNumberFormat)
                .Field("largeNumberFormat", &CoinsUI::largeNumberFormat);
        }

    private:
        Engine::Ref<Engine::Text> coinsText;
        Engine::Ref<Engine::Image> coinsIcon;
        // Counts from 1 000 up are shortened with a suffix: 1.5K, 2.1B.
        std::string smallNumberFormat = "0";
        std::string largeNumberFormat = "0.0";
        Engine::Subscription coinsSubscription;
    };
}
