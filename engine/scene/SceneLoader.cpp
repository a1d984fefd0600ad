#include "engine/scene/SceneLoader.h"

#include "engine/core/JsonFile.h"
#include "engine/core/World.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/ProjectSettings.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace Engine
{
    namespace
    {
        // ApplyCommon refuses any other key. "overrides" is left out on purpose of this list's
        // use: BuildPrefabInstance removes it beforehand, so on an object that is not a prefab
        // copy it is reported as unknown.
        const std::set<std::string> objectKeys = {"name",     "id",    "tag",        "layer",    "active", "position",
                                                  "rotation", "scale", "components", "children", "prefab"};
        constexpr int maxPrefabDepth = 16;
        // Limit for each Build. Further messages are dropped, but the load still fails because the
        // list is not empty.
        constexpr size_t maxErrors = 20;

        // Walks from an object down its hierarchy by child names ("Body/Head"). fromPath names the
        // start in messages; a name shared by two siblings is refused rather than guessed.
        GameObject* FindDescendant(GameObject& from, std::string fromPath, const std::string& relative, std::string* error)
        {
            GameObject* at = &from;
            size_t start = 0;
            // The test is <= so that a trailing slash is noticed: for "Body/" the second round
            // starts at 5, the length of the text, and finds an empty name. "Body/Head" takes
            // "Body" from 0 and "Head" from 5, then stops as no slash is left.
            while (start <= relative.size())
            {
                size_t slash = relative.find('/', start);
                std::string name = relative.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                if (name.empty())
                {
                    if (error)
                        *error = "the path '" + fromPath + "/" + relative + "' has an empty name in it";
                    return nullptr;
                }
                GameObject* match = nullptr;
                // The search goes on after a match, since only a look at all children shows
                // whether the name is unique.
                for (Transform* child : at->GetTransform().Children())
                {
                    if (child->GetGameObject().Name() != name)
                        continue;
                    if (match != nullptr)
                    {
                        if (error)
                            *error = "more than one child of '" + fromPath + "' is named '" + name + "'";
                        return nullptr;
                    }
                    match = &child->GetGameObject();
                }
                if (match == nullptr)
                {
                    if (error)
                        *error = "no child '" + name + "' under '" + fromPath + "'";
                    return nullptr;
                }
                at = match;
                // Extended at each step, so a message names the level where the walk stopped and
                // not just its start.
                fromPath += "/" + name;
                if (slash == std::string::npos)
                    break;
                start = slash + 1;
            }
            return at;
        }
    }

    // State of building one file, and the resolver that its queued references are looked up with.
    // An id or name is therefore only known within the file that gave it.
    struct SceneLoader::Build : ReferenceResolver
    {
        std::string File;
        std::map<std::string, GameObject*> Ids;
        // A multimap, because objects may share a name; that only becomes an error when a
        // reference uses the name. Of a prefab copy only the root is entered, so its inner objects
        // are reached by a path through that root.
        std::multimap<std::string, GameObject*> Names;
        std::vector<std::function<bool(const ReferenceResolver&, std::string&)>> Deferred;
        // Runs parallel to Deferred: entry i tells where the lookup at index i was written, for
        // its error message.
        std::vector<std::string> DeferredWhere;
        std::vector<std::string> Errors;
        std::vector<GameObject*> Roots;
        // How many prefabs enclose this file: 0 for the file being loaded, one more for each copy
        // inside a copy.
        int Depth = 0;

        void Fail(const std::string& where, const std::string& message)
        {
            if (Errors.size() < maxErrors)
                Errors.push_back(File + ": " + where + ": " + message);
        }

        // "id" or "name", or "first/child/grandchild" walking down from an object of this file
        // (into a prefab copy's own hierarchy too).
        GameObject* FindObject(const std::string& reference, std::string* error) const override
        {
            // Any slash makes the reference a path, so an id that itself contains a slash cannot
            // be found through here.
            size_t slash = reference.find('/');
            if (slash == std::string::npos)
                return FindInFile(reference, error);
            std::string first = reference.substr(0, slash);
            if (first.empty())
            {
                if (error)
                    *error = "the path '" + reference + "' has an empty name in it";
                return nullptr;
            }
            // Only the first part may be an id; the parts after it are matched against child
            // names.
            GameObject* start = FindInFile(first, error);
            if (start == nullptr)
                return nullptr;
            return FindDescendant(*start, first, reference.substr(slash + 1), error);
        }

        GameObject* FindInFile(const std::string& id, std::string* error) const
        {
            // Ids go first, so an object with the id "door" is found even if others are named
            // "door".
            if (auto found = Ids.find(id); found != Ids.end())
                return found->second;
            auto [first, last] = Names.equal_range(id);
            if (first == last)
            {
                if (error)
                    *error = "no object with id or name '" + id + "' in this file";
                return nullptr;
            }
            // The range holds at least two objects if stepping past the first does not reach its
            // end.
            if (std::next(first) != last)
            {
                if (error)
                    *error = "more than one object is named '" + id + "'; give the target an \"id\"";
                return nullptr;
            }
            return first->second;
        }
    };

    SceneLoader::SceneLoader(World& w, const ComponentRegistry& r, const ProjectSettings& s) : world(w), registry(r), settings(s) {}

    bool SceneLoader::ReadDocument(const std::string& relativePath, nlohmann::json& out, std::string& error)
    {
        auto full = settings.Resolve(relativePath);
        if (!full)
        {
            error = relativePath + ": not a path inside the asset folder";
            return false;
        }
        return JsonFile::Read(*full, out, error);
    }

    const nlohmann::json* SceneLoader::PrefabDocument(const std::string& relativePath, std::string& error)
    {
        if (auto cached = prefabCache.find(relativePath); cached != prefabCache.end())
            return &cached->second;
        nlohmann::json document;
        if (!ReadDocument(relativePath, document, error))
            return nullptr;
        return &prefabCache.emplace(relativePath, std::move(document)).first->second;
    }

    bool SceneLoader::InstantiateScene(const nlohmann::json& document, const std::string& file, Scene* scene,
                                       std::vector<GameObject*>& roots, std::string& error)
    {
        Build build;
        build.File = file;
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
        {
            error = file + ": a scene file holds an object with an \"objects\" list";
            return false;
        }
        // Unknown keys are recorded and building goes on, so they are reported together with
        // errors in the objects. Finish then refuses the scene.
        for (const auto& [key, value] : document.items())
            if (key != "objects")
                build.Fail("scene", "unknown key '" + key + "'");
        {
            // Held while objects are built, references resolved and, on failure, the roots
            // destroyed. The block ends it before roots is handed to the caller.
            World::LifecycleSuspension suspension(world);
            for (const auto& entry : document["objects"])
                if (GameObject* object = BuildObject(entry, build, scene, nullptr, ""))
                    build.Roots.push_back(object);
            if (!Finish(build, error))
                return false;
        }
        // Written only on success, so after a failure the caller's list is as it was.
        roots = build.Roots;
        return true;
    }

    GameObject* SceneLoader::InstantiatePrefab(const std::string& relativePath, Scene* scene, Transform* parent, std::string& error)
    {
        Build build;
        build.File = relativePath;
        // A made-up entry with just a "prefab" key sends this call down the same route as a prefab
        // entry in a scene, without overrides or added children.
        nlohmann::json entry = {{"prefab", relativePath}};
        World::LifecycleSuspension suspension(world);
        GameObject* root = BuildPrefabInstance(entry, build, scene, parent, "");
        if (root != nullptr)
            build.Roots.push_back(root);
        // Also covers a null root: each way of getting one records an error first, so Finish
        // returns false.
        if (!Finish(build, error))
            return nullptr;
        return root;
    }

    bool SceneLoader::Finish(Build& build, std::string& error)
    {
        // Must run after every object of the file is built, since a reference may name an object
        // that comes later in the file.
        for (size_t i = 0; i < build.Deferred.size(); ++i)
        {
            std::string message;
            if (!build.Deferred[i](build, message))
                build.Fail(build.DeferredWhere[i], message);
        }
        if (build.Errors.empty())
            return true;
        std::string joined;
        for (const auto& line : build.Errors)
            joined += (joined.empty() ? "" : "\n") + line;
        error = joined;
        // Only the roots are destroyed explicitly. An entry without a root object, such as one
        // whose prefab could not be read, was not added to the list.
        for (GameObject* root : build.Roots)
            world.Destroy(root);
        return false;
    }

    GameObject* SceneLoader::BuildPrefabInstance(const nlohmann::json& entry, Build& build, Scene* scene, Transform* parent,
                                                 const std::string& path)
    {
        const std::string where = "object '" + (path.empty() ? std::string("<prefab>") : path) + "'";
        if (!entry["prefab"].is_string())
        {
            build.Fail(where, "\"prefab\" must be a path string");
            return nullptr;
        }
        std::string prefabPath = entry["prefab"].get<std::string>();
        if (build.Depth >= maxPrefabDepth)
        {
            build.Fail(where, "prefabs nest too deeply (a prefab that contains itself?): " + prefabPath);
            return nullptr;
        }
        std::string readError;
        const nlohmann::json* document = PrefabDocument(prefabPath, readError);
        if (document == nullptr)
        {
            build.Fail(where, readError);
            return nullptr;
        }
        const nlohmann::json& prefab = *document;
        // A prefab file may itself be a prefab entry: a variant of another prefab with its own overrides.
        if (!prefab.is_object())
        {
            build.Fail(where, prefabPath + ": a prefab file holds one object entry");
            return nullptr;
        }

        // The prefab's own ids resolve inside its instance.
        Build inner;
        inner.File = prefabPath;
        inner.Depth = build.Depth + 1;
        GameObject* root = BuildObject(prefab, inner, scene, parent, "");
        if (root != nullptr)
        {
            inner.Roots.push_back(root);
            for (size_t i = 0; i < inner.Deferred.size(); ++i)
            {
                std::string message;
                if (!inner.Deferred[i](inner, message))
                    inner.Fail(inner.DeferredWhere[i], message);
            }
        }
        for (const auto& line : inner.Errors)
            if (build.Errors.size() < maxErrors)
                build.Errors.push_back(line + " (in a copy of it at " + build.File + ", " + where + ")");
        if (root == nullptr)
            return nullptr;

        // The referring entry overrides the prefab root's name, transform and flags, then fields of
        // the copy's components, and adds children.
        if (entry.contains("components"))
            build.Fail(where, "components cannot be added to a prefab copy here; change the prefab instead");
        std::string ownPath = path.empty() ? root->Name() : path;
        if (entry.contains("name") && entry["name"].is_string())
            ownPath = (ownPath.find('/') == std::string::npos ? "" : ownPath.substr(0, ownPath.rfind('/') + 1)) +
                      entry["name"].get<std::string>();
        ApplyCommon(entry, *root, build, ownPath, true);
        if (entry.contains("overrides"))
            ApplyOverrides(entry["overrides"], *root, build, ownPath);
        if (entry.contains("children"))
        {
            if (!entry["children"].is_array())
                build.Fail("object '" + ownPath + "'", "\"children\" must be a list");
            else
                for (const auto& child : entry["children"])
                    BuildObject(child, build, scene, &root->GetTransform(), ownPath);
        }
        return root;
    }

    void SceneLoader::ApplyOverrides(const nlohmann::json& overrides, GameObject& root, Build& build, const std::string& rootPath)
    {
        if (!overrides.is_array())
        {
            build.Fail("object '" + rootPath + "'", "\"overrides\" must be a list");
            return;
        }
        // A list field overridden twice would leave the first override's references pointing into
        // the list the second one replaced.
        std::set<std::pair<const Component*, std::string>> seen;
        // The record covers the whole list, so two items may set different fields of one
        // component, but not the same field. Each faulty item is reported and skipped, and the
        // rest are still applied.
        for (const auto& item : overrides)
        {
            // Without a "type" an override places a descendant: {"object": "Panel", "position": [0, 3, 0]}.
            if (item.is_object() && !item.contains("type") && item.contains("object") && item["object"].is_string())
            {
                const std::string relative = item["object"].get<std::string>();
                const std::string objectPath = relative.empty() ? rootPath : rootPath + "/" + relative;
                std::string message;
                // An empty path stands for the root of the copy itself.
                GameObject* target = relative.empty() ? &root : FindDescendant(root, rootPath, relative, &message);
                if (target == nullptr)
                {
                    build.Fail("object '" + objectPath + "'", message + " in this prefab copy");
                    continue;
                }
                // Works on a copy without "object", because ApplyCommon refuses keys it does not
                // know.
                nlohmann::json placement = item;
                placement.erase("object");
                bool placementOnly = true;
                for (const auto& [key, value] : placement.items())
                    placementOnly = placementOnly && (key == "position" || key == "rotation" || key == "scale" || key == "active");
                // An item with nothing but "object" is refused as well, since it would have no
                // effect.
                if (!placementOnly || placement.empty())
                {
                    build.Fail("object '" + objectPath + "'",
                               "an override without a \"type\" sets only position, rotation, scale or active");
                    continue;
                }
                ApplyCommon(placement, *target, build, objectPath);
                continue;
            }
            if (!item.is_object() || !item.contains("type") || !item["type"].is_string())
            {
                build.Fail("object '" + rootPath + "'", "each override is an object with a \"type\" name");
                continue;
            }
            std::string typeName = item["type"].get<std::string>();
            std::string relative;
            if (item.contains("object"))
            {
                if (!item["object"].is_string())
                {
                    build.Fail("object '" + rootPath + "', component '" + typeName + "'",
                               "\"object\" must be a path of child names, found " + Detail::Describe(item["object"]));
                    continue;
                }
                relative = item["object"].get<std::string>();
            }
            std::string objectPath = relative.empty() ? rootPath : rootPath + "/" + relative;
            std::string where = "object '" + objectPath + "', component '" + typeName + "'";

            // The type is looked up before the target, so an unknown type name is reported even if
            // the path is wrong too.
            const TypeInfo* type = registry.Find(typeName);
            if (type == nullptr)
            {
                build.Fail(where, "unknown component type");
                continue;
            }
            GameObject* target = &root;
            if (!relative.empty())
            {
                std::string message;
                target = FindDescendant(root, rootPath, relative, &message);
                if (target == nullptr)
                {
                    build.Fail(where, message + " in this prefab copy");
                    continue;
                }
            }
            // Collected in the order of the object's component list, which is the order that
            // "index" counts in, starting at 0.
            std::vector<Component*> matches;
            for (const auto& component : target->Components())
                if (component->TypeName() == type->Name)
                    matches.push_back(component.get());
            if (matches.empty())
            {
                build.Fail(where, "the prefab copy has no component of this type here");
                continue;
            }
            size_t index = 0;
            if (item.contains("index"))
            {
                const auto& value = item["index"];
                // The negative test comes before the cast, which would otherwise turn -1 into a
                // huge number. A value above the int64_t range is also caught there, as it reads
                // back as negative.
                if (!value.is_number_integer() || value.get<int64_t>() < 0 || static_cast<uint64_t>(value.get<int64_t>()) >= matches.size())
                {
                    build.Fail(where + ", field 'index'", "expected a number 0.." + std::to_string(matches.size() - 1) +
                                                              " (this object has " + std::to_string(matches.size()) +
                                                              " of this component), found " + Detail::Describe(value));
                    continue;
                }
                index = static_cast<size_t>(value.get<int64_t>());
                where += " #" + std::to_string(index);
            }
            else if (matches.size() > 1)
            {
                build.Fail(where,
                           "this object has " + std::to_string(matches.size()) + " components of this type; pick one with \"index\"");
                continue;
            }
            Component* component = matches[index];
            bool twice = false;
            for (const auto& [key, value] : item.items())
            {
                // The three keys that select the component are not fields and may repeat. For the
                // others, emplace reports false in second when an earlier item already set that
                // key on this component.
                if (key != "type" && key != "object" && key != "index" && !seen.emplace(component, key).second)
                {
                    build.Fail(where + ", field '" + key + "'", "overridden twice on this copy");
                    twice = true;
                }
            }
            // One repeated key drops the whole item, so none of its other fields are applied
            // either.
            if (!twice)
                ReadFields(item, *type, *component, build, where, {"type", "object", "index"});
        }
    }

    // Reads every key outside skipKeys into the component. A bad field is reported and the next
    // one is still tried. The type must be the one the component was created from, as the field
    // readers downcast to it.
    void SceneLoader::ReadFields(const nlohmann::json& item, const TypeInfo& type, Component& component, Build& build,
                                 const std::string& where, std::initializer_list<const char*> skipKeys)
    {
        for (const auto& [key, value] : item.items())
        {
            if (std::find(skipKeys.begin(), skipKeys.end(), key) != skipKeys.end())
                continue;
            // Handled before the field lookup, so "enabled" works for every component type without
            // being registered, and a registered field of that name would not be reached.
            if (key == "enabled")
            {
                if (value.is_boolean())
                    component.SetEnabled(value.get<bool>());
                else
                    build.Fail(where + ", field 'enabled'", "expected true or false");
                continue;
            }
            const FieldInfo* field = type.FindField(key);
            if (field == nullptr)
            {
                build.Fail(where + ", field '" + key + "'", "unknown field");
                continue;
            }
            // New for each field, so an error text cannot carry over to the next. The queue behind
            // it is shared by the whole file.
            FieldContext context;
            context.Settings = &settings;
            context.Deferred = &build.Deferred;
            size_t before = build.Deferred.size();
            if (!field->Read(component, value, context))
                build.Fail(where + ", field '" + key + "'", context.Error);
            // One location for each lookup that this field queued: a list of three references adds
            // three. Done even if the read failed, because items before the bad one may have
            // queued theirs, and a missing location would shift all later ones.
            for (size_t i = before; i < build.Deferred.size(); ++i)
                build.DeferredWhere.push_back(where + ", field '" + key + "'");
        }
    }

    bool SceneLoader::ApplyCommon(const nlohmann::json& entry, GameObject& object, Build& build, const std::string& path, bool prefabCopy)
    {
        const std::string where = "object '" + path + "'";
        FieldContext context;
        context.Settings = &settings;
        bool ok = true;
        for (const auto& [key, value] : entry.items())
        {
            if (!objectKeys.contains(key) && !(prefabCopy && key == "overrides"))
            {
                build.Fail(where, "unknown key '" + key + "'");
                ok = false;
            }
        }
        if (entry.contains("name"))
        {
            std::string name;
            if (FieldCodec<std::string>::Read(entry["name"], name, context))
                object.SetName(name);
            else
                build.Fail(where + ", field 'name'", context.Error), ok = false;
        }
        if (entry.contains("id"))
        {
            std::string id;
            if (!FieldCodec<std::string>::Read(entry["id"], id, context))
                build.Fail(where + ", field 'id'", context.Error), ok = false;
            else if (build.Ids.contains(id))
                build.Fail(where + ", field 'id'", "id '" + id + "' is used twice"), ok = false;
            else
                build.Ids[id] = &object;
        }
        if (entry.contains("tag"))
        {
            std::string tag;
            if (FieldCodec<std::string>::Read(entry["tag"], tag, context))
                object.SetTag(tag);
            else
                build.Fail(where + ", field 'tag'", context.Error), ok = false;
        }
        if (entry.contains("layer"))
        {
            const auto& layer = entry["layer"];
            if (layer.is_string())
            {
                if (auto index = settings.LayerIndex(layer.get<std::string>()))
                    object.SetLayer(*index);
                else
                    build.Fail(where + ", field 'layer'", "unknown layer '" + layer.get<std::string>() + "'"), ok = false;
            }
            else if (layer.is_number_integer() && layer.get<int>() >= 0 && layer.get<int>() <= 31)
                object.SetLayer(layer.get<int>());
            else
                build.Fail(where + ", field 'layer'", "expected a layer name or a number 0..31"), ok = false;
        }
        if (entry.contains("active"))
        {
            bool active = true;
            if (FieldCodec<bool>::Read(entry["active"], active, context))
                object.SetActive(active);
            else
                build.Fail(where + ", field 'active'", context.Error), ok = false;
        }
        Transform& transform = object.GetTransform();
        if (entry.contains("position"))
        {
            glm::vec3 position;
            if (FieldCodec<glm::vec3>::Read(entry["position"], position, context))
                transform.SetLocalPosition(position);
            else
                build.Fail(where + ", field 'position'", context.Error), ok = false;
        }
        if (entry.contains("rotation"))
        {
            glm::quat rotation;
            if (FieldCodec<glm::quat>::Read(entry["rotation"], rotation, context))
                transform.SetLocalRotation(rotation);
            else
                build.Fail(where + ", field 'rotation'", context.Error), ok = false;
        }
        if (entry.contains("scale"))
        {
            glm::vec3 scale;
            if (FieldCodec<glm::vec3>::Read(entry["scale"], scale, context))
                transform.SetLocalScale(scale);
            else
                build.Fail(where + ", field 'scale'", context.Error), ok = false;
        }
        return ok;
    }

    GameObject* SceneLoader::BuildObject(const nlohmann::json& entry, Build& build, Scene* scene, Transform* parent,
                                         const std::string& parentPath)
    {
        if (!entry.is_object())
        {
            build.Fail("object under '" + parentPath + "'", "an object entry must be a JSON object");
            return nullptr;
        }
        std::string name = entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : "GameObject";
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;

        if (entry.contains("prefab"))
        {
            GameObject* root = BuildPrefabInstance(entry, build, scene, parent, path);
            if (root != nullptr)
            {
                if (entry.contains("id") && entry["id"].is_string())
                    build.Ids[entry["id"].get<std::string>()] = root;
                build.Names.emplace(root->Name(), root);
            }
            return root;
        }

        GameObject* object = world.CreateGameObject(name, parent == nullptr ? scene : nullptr);
        if (parent != nullptr)
            object->GetTransform().SetParent(parent, false);
        ApplyCommon(entry, *object, build, path);
        build.Names.emplace(object->Name(), object);

        if (entry.contains("components"))
        {
            const auto& components = entry["components"];
            if (!components.is_array())
                build.Fail("object '" + path + "'", "\"components\" must be a list");
            else
            {
                for (const auto& item : components)
                {
                    if (!item.is_object() || !item.contains("type") || !item["type"].is_string())
                    {
                        build.Fail("object '" + path + "'", "each component is an object with a \"type\" name");
                        continue;
                    }
                    std::string typeName = item["type"].get<std::string>();
                    const TypeInfo* type = registry.Find(typeName);
                    std::string where = "object '" + path + "', component '" + typeName + "'";
                    if (type == nullptr)
                    {
                        build.Fail(where, "unknown component type");
                        continue;
                    }
                    Component* component = object->AttachDeferred(type->Create(), &type->Name);
                    ReadFields(item, *type, *component, build, where, {"type"});
                }
            }
        }
        if (entry.contains("children"))
        {
            if (!entry["children"].is_array())
                build.Fail("object '" + path + "'", "\"children\" must be a list");
            else
                for (const auto& child : entry["children"])
                    BuildObject(child, build, scene, &object->GetTransform(), path);
        }
        return object;
    }
}
