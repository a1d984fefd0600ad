#pragma once

namespace Engine
{
    class ComponentRegistry;
    class World;

    // The UI's component types and services (pointer routing, fonts, the icon atlas).
    class UiModule
    {
    public:
        static void Register(ComponentRegistry& registry);
        static void Install(World& world);
    };
}
