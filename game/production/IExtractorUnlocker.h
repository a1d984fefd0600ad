#pragma once

#include "engine/core/Event.h"

#include <glm/glm.hpp>

// The pay pad of the next extractor, as the extractors controller sees it. The pad itself sits in
// a later library (it reads the player's coins and plays the payment), so production reaches it
// through this.
class IExtractorUnlocker
{
public:
    virtual ~IExtractorUnlocker() = default;
    // Offers the next machine for fullPrice: the stored remaining price, or the full price when
    // none is set yet (the stored 0); then moves the pad to position and shows it.
    virtual void Init(glm::vec3 position, int fullPrice) = 0;
    virtual void Hide() = 0;
    // Raised once the remaining price has been paid off.
    virtual Engine::Event<>& UnlockedEvent() = 0;
};
