#pragma once

#include <algorithm>
#include <vector>

namespace Engine
{
    class Camera;
    class Light;
    class LineRenderer;
    class MeshRenderer;
    class ParticleSystem;
    class SpriteRenderer;
    class World;

    // The enabled render components of a world; they add themselves in OnEnable and leave in OnDisable,
    // so the renderer never walks the whole object tree.
    class RenderRegistry
    {
    public:
        static RenderRegistry& Of(World& world);

        std::vector<MeshRenderer*> MeshRenderers;
        std::vector<Camera*> Cameras;
        std::vector<Light*> Lights;
        std::vector<LineRenderer*> Lines;
        std::vector<SpriteRenderer*> Sprites;
        std::vector<ParticleSystem*> Particles;

        template <class T>
        static void Add(std::vector<T*>& list, T* item)
        {
            if (std::find(list.begin(), list.end(), item) == list.end())
                list.push_back(item);
        }
        template <class T>
        static void Remove(std::vector<T*>& list, T* item)
        {
            auto found = std::find(list.begin(), list.end(), item);
            if (found != list.end())
            {
                *found = list.back();  // order does not matter: the renderer sorts what it draws
                list.pop_back();
            }
        }
    };
}
