#pragma once

#include "engine/ui/Image.h"
#include "game/core/types/Taste.h"
#include "game/core/units/UnitUI.h"

// A customer's request bubble: the picture of the taste it waits for.
class CustomerUI : public UnitUI
{
public:
    void SetRequestIcon(Taste taste);
    bool IsShown() const;
    Engine::Image* RequestImage() const { return requestImage.Get(); }

    static void Reflect(Engine::TypeBuilder<CustomerUI>& type)
    {
        ReflectUnitUI(type);
        type.Field("requestImage", &CustomerUI::requestImage);
    }

private:
    Engine::Ref<Engine::Image> requestImage;
};
