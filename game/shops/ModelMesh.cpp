#include "game/shops/ModelMesh.h"

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace
{
    bool ReadPart(const nlohmann::json& part, Engine::MeshBuilder& builder, Engine::FieldContext& context)
    {
        if (!part.is_object() || !part.contains("mesh") || !part["mesh"].is_string())
            return context.Error = "a part names its primitive \"mesh\"", false;
        std::string name = part["mesh"].get<std::string>();
        std::shared_ptr<Engine::Mesh> primitive = Engine::Primitives::Get(name);
        if (!primitive)
            return context.Error = "unknown mesh '" + name + "'", false;
        glm::vec3 position(0.0f), euler(0.0f), scale(1.0f);
        Engine::Color color;
        for (const auto& [key, item] : part.items())
        {
            bool ok = true;
            if (key == "mesh")
                continue;
            if (key == "position")
                ok = Engine::FieldCodec<glm::vec3>::Read(item, position, context);
            else if (key == "rotation")
                ok = Engine::FieldCodec<glm::vec3>::Read(item, euler, context);
            else if (key == "scale")
                ok = Engine::FieldCodec<glm::vec3>::Read(item, scale, context);
            else if (key == "color")
                ok = Engine::FieldCodec<Engine::Color>::Read(item, color, context);
            else
                return context.Error = "unknown key '" + key + "' in a part", false;
            if (!ok)
                return context.Error = key + ": " + context.Error, false;
        }
        glm::mat4 transform =
            glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::quat(glm::radians(euler))) * glm::scale(glm::mat4(1.0f), scale);
        builder.Append(*primitive, transform, glm::vec4(color.r, color.g, color.b, color.a));
        return true;
    }
}

bool ModelMesh::FromJson(const nlohmann::json& value, ModelMesh& out, Engine::FieldContext& context)
{
    if (!value.is_object() || !value.contains("parts") || !value["parts"].is_array() || value["parts"].empty())
        return context.Error = "a model mesh lists its \"parts\"", false;
    for (const auto& [key, item] : value.items())
        if (key != "parts" && key != "name")
            return context.Error = "unknown key '" + key + "' in a model mesh", false;
    Engine::MeshBuilder builder;
    const auto& parts = value["parts"];
    for (size_t i = 0; i < parts.size(); ++i)
        if (!ReadPart(parts[i], builder, context))
            return context.Error = "parts[" + std::to_string(i) + "]: " + context.Error, false;
    std::string name = value.contains("name") && value["name"].is_string() ? value["name"].get<std::string>() : "model";
    out.mesh = builder.Build(name);
    return true;
}
