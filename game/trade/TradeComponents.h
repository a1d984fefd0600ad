#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the trade components: counter, sell points, customers, money and coin flights.
class TradeComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
