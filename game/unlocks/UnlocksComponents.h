#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the extractor pay pad and the gate that scene files may name.
class UnlocksComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
