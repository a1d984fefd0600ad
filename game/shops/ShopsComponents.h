#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the shops' components: the weapon shop's controller, its panel and the tabs.
class ShopsComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
