#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the UI framework's panel types that scene files may name.
class UIComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
