#pragma once

#include <string>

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
        // Paints the project's icons (its icons.json, when it has one) into the atlas Install added.
        static bool PaintProjectIcons(World& world, const std::string& assetRoot, std::string* error);
    };
}
