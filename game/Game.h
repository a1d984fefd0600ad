#pragma once

#include <string>

namespace Engine
{
    class ComponentRegistry;
    class World;
}

// What the engine needs to know of the game: its component types and its services.
class Game
{
public:
    static void RegisterComponents(Engine::ComponentRegistry& registry);
    // Services of the game itself (the outside-SDK log); dataFolder empty keeps them in memory.
    static void InstallServices(Engine::World& world, const std::string& dataFolder);
};
