#pragma once

#include "engine/core/Color.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/AssetField.h"
#include "game/visuals/MaterialData.h"

#include <memory>
#include <optional>

// One level's look: sky, shadow colour, sun, fog, water and scenery materials (a data asset).
struct LevelVisualSettings
{
    // The sky as our renderer draws it: a mode and three gradient colours.
    struct Sky
    {
        Engine::SkyboxMode mode = Engine::SkyboxMode::Gradient;
        Engine::Color top{0.25f, 0.55f, 0.95f};
        Engine::Color horizon{0.75f, 0.88f, 1.0f};
        Engine::Color bottom{0.55f, 0.6f, 0.65f};
    };

    std::optional<Sky> skyboxMaterial;
    Engine::Color shadowColor{0.55f, 0.6f, 0.8f};
    Engine::Color lightColor{1, 1, 1, 1};
    float lightIntensity = 1.0f;
    bool enableFog = false;
    Engine::Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 200.0f;
    std::shared_ptr<const MaterialData> waterMaterial;
    std::shared_ptr<const MaterialData> objectsMaterial;

    static bool FromJson(const nlohmann::json& value, LevelVisualSettings& out, Engine::FieldContext& context);
};
