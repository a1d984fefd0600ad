#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the motion toolkit's component types.
class MotionComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
