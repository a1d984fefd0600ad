#pragma once

#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/scene/FieldCodec.h"

#include <memory>

// A material as a data asset: its kind and colours. Renderers given it share one material.
struct MaterialData
{
    Engine::MaterialKind kind = Engine::MaterialKind::Lit;
    Engine::Color color{1, 1, 1, 1};
    Engine::Color emission{0, 0, 0, 0};

    std::shared_ptr<Engine::Material> Shared() const;
    static bool FromJson(const nlohmann::json& value, MaterialData& out, Engine::FieldContext& context);
};
