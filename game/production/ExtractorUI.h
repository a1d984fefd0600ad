#pragma once

#include "engine/ui/Text.h"
#include "game/core/units/UnitUI.h"

#include <string>

// The label over a machine: zombies held out of its capacity, hidden while it is empty.
class ExtractorUI : public UnitUI
{
public:
    void Start() override;
    void SetCapacityText(int current, int max);
    std::string Shown() const;

    static void Reflect(Engine::TypeBuilder<ExtractorUI>& type);

private:
    Engine::Ref<Engine::Text> capacityText;
    std::string format = "{0}/{1}";
};
