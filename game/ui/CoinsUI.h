#pragma once

#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseUIBehaviour.h"

#include <glm/glm.hpp>

namespace Morvane::UI
{
    // The coins counter, bound to the stored coin count.
    class CoinsUI : public BaseUIBehaviour
    {
    public:
        // A counter in a level scene appears after start-up has completed, so it binds itself then.
        void Start() override;
        void Init() override;
        // The plain decimal count, as the price labels and pay pads show it: 1000, not 1K or 1,000.
        void SetCoinsText(int coinsCount);
        glm::vec3 CoinsIconPosition() const;
        Engine::Text* CoinsText() const { return coinsText.Get(); }

        static void Reflect(Engine::TypeBuilder<CoinsUI>& type)
        {
            ReflectPanel(type);
            type.Field("coinsText", &CoinsUI::coinsText).Field("coinsIcon", &CoinsUI::coinsIcon);
        }

    protected:
        Engine::Ref<Engine::Text> coinsText;
        Engine::Ref<Engine::Image> coinsIcon;
        Engine::Subscription coinsSubscription;
    };
}
