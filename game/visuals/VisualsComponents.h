#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the feel components (camera shake, idle motions, spinners) that scene files may name.
class VisualsComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
