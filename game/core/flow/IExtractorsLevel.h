#pragma once

#include "engine/core/Event.h"

// How far the base has grown: the number of extractors bought. The production side owns it;
// hunters, the counter, customers and workers follow it without depending on production.
class IExtractorsLevel
{
public:
    virtual ~IExtractorsLevel() = default;
    virtual int Level() const = 0;
    // Raised with the new level after each purchase.
    virtual Engine::Event<int>& LevelUpEvent() = 0;
};
