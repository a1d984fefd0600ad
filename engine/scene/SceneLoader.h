#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace Engine
{
    class Component;
    class ComponentRegistry;
    class GameObject;
    class ProjectSettings;
    class Scene;
    class Transform;
    class World;
    struct TypeInfo;

    // Turns scene and prefab files into scene objects. Every error names the file, the object,
    // and where it applies the component and field; a failed load leaves no objects behind.
    class SceneLoader
    {
    public:
        SceneLoader(World& world, const ComponentRegistry& registry, const ProjectSettings& settings);

        // Reads and parses an asset file (path relative to the asset folder), afresh each time.
        bool ReadDocument(const std::string& relativePath, nlohmann::json& out, std::string& error);

        // Creates the objects of a scene document ({"objects": [...]}) as roots of the scene,
        // without waking them (the caller calls World::Awaken once all are in place).
        bool InstantiateScene(const nlohmann::json& document, const std::string& file, Scene* scene, std::vector<GameObject*>& roots,
                              std::string& error);

        // Creates a copy of a prefab file under parent (or as a root of scene), not yet woken.
        GameObject* InstantiatePrefab(const std::string& relativePath, Scene* scene, Transform* parent, std::string& error);

    private:
        struct Build;
        GameObject* BuildObject(const nlohmann::json& entry, Build& build, Scene* scene, Transform* parent, const std::string& parentPath);
        GameObject* BuildPrefabInstance(const nlohmann::json& entry, Build& build, Scene* scene, Transform* parent,
                                        const std::string& path);
        // Name, id, tag, layer, activity and placement; a prefab copy's entry may also hold overrides.
        bool ApplyCommon(const nlohmann::json& entry, GameObject& object, Build& build, const std::string& path, bool prefabCopy = false);
        // Sets fields of components inside a prefab copy; their references resolve in build's file.
        void ApplyOverrides(const nlohmann::json& overrides, GameObject& root, Build& build, const std::string& rootPath);
        void ReadFields(const nlohmann::json& item, const TypeInfo& type, Component& component, Build& build, const std::string& where,
                        std::initializer_list<const char*> skipKeys);
        bool Finish(Build& build, std::string& error);
        // The parsed prefab file, read once and then shared by every copy; null on failure.
        const nlohmann::json* PrefabDocument(const std::string& relativePath, std::string& error);

        World& world;
        const ComponentRegistry& registry;
        const ProjectSettings& settings;
        std::map<std::string, nlohmann::json> prefabCache;
    };
}
