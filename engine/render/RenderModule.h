#pragma once

namespace Engine
{
    class ComponentRegistry;

    // Makes the render components nameable in scene files.
    class RenderModule
    {
    public:
        static void Register(ComponentRegistry& registry);
    };
}
