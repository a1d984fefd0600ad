#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the upgrade buttons and shop pads that scene files may name.
class UpgradeComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
