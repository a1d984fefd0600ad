#pragma once

#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>

// What a test project starts with: the component types and the services. A test binary that links
// the whole game gets the game's own (WholeGameSetup.cpp); one that links a single library defines
// these with that library's types and the ones it builds on, so its tests cannot reach above it.
class TestGameSetup
{
public:
    static void RegisterComponents(Engine::ComponentRegistry& registry);
    static void InstallServices(Engine::World& world);
};
