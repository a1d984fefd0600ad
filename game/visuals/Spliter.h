#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

// An empty marker that divides the scene hierarchy: it lets go of any child put under it.
class Spliter : public Engine::Component
{
public:
    void Update() override;
    const Engine::Color& TextColor() const { return textColor; }
    const Engine::Color& BackgroundColor() const { return backgroundColor; }
    int TextAlignment() const { return textAlignment; }
    bool Extend() const { return extend; }

    static void Reflect(Engine::TypeBuilder<Spliter>& type)
    {
        type.Field("textColor", &Spliter::textColor)
            .Field("backgroundColor", &Spliter::backgroundColor)
            .Field("textAlignment", &Spliter::textAlignment)
            .Field("extend", &Spliter::extend);
    }

private:
    Engine::Color textColor{1, 1, 1, 1};
    Engine::Color backgroundColor{0, 0, 0, 1};
    int textAlignment = 4;  // middle centre
    bool extend = false;
};
