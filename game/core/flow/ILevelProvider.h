/*
 * Interface for counting levels, loading one by number and hearing when it has loaded.
 */
#pragma once

#include "engine/core/Event.h"

// A source of level scenes.
class ILevelProvider
{
public:
    virtual ~ILevelProvider() = default;
    virtual Engine::Event<int>& OnLevelLoaded() = 0;
    virtual int LevelsCount() const = 0;
    virtual void LoadLevel(int number) = 0;
};
