#pragma once

#include "engine/scene/FieldCodec.h"

#include <memory>

namespace Engine
{
    class Mesh;
}

// A small model put together from primitives in a data file and merged into one mesh, each part
// tinted through the vertex colours, so a whole weapon draws in one call:
// {"parts": [{"mesh": "cylinder", "position": [0, 0, 0.3], "rotation": [90, 0, 0], "scale": [0.1, 0.3, 0.1], "color": "#37474F"}]}
class ModelMesh
{
public:
    const std::shared_ptr<Engine::Mesh>& Mesh() const { return mesh; }

    static bool FromJson(const nlohmann::json& value, ModelMesh& out, Engine::FieldContext& context);

private:
    std::shared_ptr<Engine::Mesh> mesh;
};
