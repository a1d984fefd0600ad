/*
 * Maps component type names to what is needed to build them and to read their fields from JSON.
 * Register stores a TypeInfo, lets the type's own Reflect list its fields if it has one, and
 * returns a builder so that the caller can chain more. Each field is type-erased: the lambda made
 * in Field remembers a member pointer and hands the JSON value to the FieldCodec of that member's
 * type.
 */
#pragma once

#include "engine/scene/FieldCodec.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
    class Component;

    struct FieldInfo
    {
        std::string Name;
        std::function<bool(Component&, const nlohmann::json&, FieldContext&)> Read;
    };

    struct TypeInfo
    {
        std::string Name;
        std::function<std::unique_ptr<Component>()> Create;
        std::vector<FieldInfo> Fields;

        const FieldInfo* FindField(const std::string& name) const
        {
            // If a name was bound twice, the first binding is the one found.
            for (const auto& field : Fields)
                if (field.Name == name)
                    return &field;
            return nullptr;
        }
    };

    template <class T>
    class TypeBuilder
    {
    public:
        explicit TypeBuilder(TypeInfo& info) : info(info) {}

        // Binds a designer field of the file by name to a member.
        template <class F, class Owner>
        TypeBuilder& Field(const std::string& name, F Owner::*member)
        {
            static_assert(std::is_base_of_v<Owner, T>);
            // The lambda downcasts without a check, so Read must be given a component of the type
            // that this TypeInfo creates.
            info.Fields.push_back(FieldInfo{name, [member](Component& component, const nlohmann::json& value, FieldContext& context)
                                            {
                                                T& self = static_cast<T&>(component);
                                                return FieldCodec<F>::Read(value, self.*member, context);
                                            }});
            return *this;
        }

    private:
        TypeInfo& info;
    };

    template <class T>
    concept Reflectable = requires(TypeBuilder<T>& builder)
    {
        T::Reflect(builder);
    };

    // Every component type that scene and prefab files may name, with its designer fields.
    class ComponentRegistry
    {
    public:
        template <class T>
        TypeBuilder<T> Register(const std::string& name)
        {
            auto info = std::make_unique<TypeInfo>();
            info->Name = name;
            info->Create = []
            {
                auto component = std::make_unique<T>();
                component->SetCallbacks(Component::CallbacksOf<T>());
                return std::unique_ptr<Component>(std::move(component));
            };
            // Taken before the move, which leaves info null. The TypeInfo keeps its heap address,
            // so the builder and pointers from Find outlive later insertions, but registering the
            // same name again destroys it.
            TypeInfo& stored = *info;
            types[name] = std::move(info);
            TypeBuilder<T> builder(stored);
            if constexpr (Reflectable<T>)
                T::Reflect(builder);
            return builder;
        }

        const TypeInfo* Find(const std::string& name) const
        {
            auto found = types.find(name);
            return found == types.end() ? nullptr : found->second.get();
        }
        // The names come out sorted, because the map is ordered by key.
        std::vector<std::string> Names() const
        {
            std::vector<std::string> names;
            for (const auto& [name, info] : types)
                names.push_back(name);
            return names;
        }

    private:
        std::map<std::string, std::unique_ptr<TypeInfo>> types;
    };
}
