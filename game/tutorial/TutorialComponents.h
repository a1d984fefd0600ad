#pragma once

namespace Engine
{
    class ComponentRegistry;
}

// Registers the HUD and pop-up types that scene files may name.
class TutorialComponents
{
public:
    static void Register(Engine::ComponentRegistry& registry);
};
