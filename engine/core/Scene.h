/*
 * Describes a loaded scene by handle, name, path and build index, and lists its root objects; the
 * class only exposes reads, while World, as a friend, can change its state.
 */
#pragma once

#include <string>
#include <vector>

namespace Engine
{
    class GameObject;

    // A loaded scene: the root objects that came from one scene file (or were created in it).
    class Scene
    {
    public:
        Scene(int handle, std::string name, std::string path, int buildIndex)
            : handle(handle), name(std::move(name)), path(std::move(path)), buildIndex(buildIndex)
        {
        }

        int Handle() const { return handle; }
        const std::string& Name() const { return name; }
        const std::string& Path() const { return path; }
        int BuildIndex() const { return buildIndex; }
        bool IsLoaded() const { return loaded; }
        const std::vector<GameObject*>& RootObjects() const { return roots; }

    private:
        friend class World;
        int handle;
        std::string name;
        std::string path;
        int buildIndex;
        bool loaded = true;
        // Plain pointers: the scene does not own these objects, and destroying it deletes none of
        // them.
        std::vector<GameObject*> roots;
    };
}
