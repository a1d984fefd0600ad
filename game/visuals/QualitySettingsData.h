#pragma once

#include "engine/scene/AssetField.h"
#include "game/visuals/MaterialData.h"

#include <memory>

// One graphics profile.
struct QualitySettingsData
{
    float renderScale = 1.0f;
    bool showShadows = true;
    std::shared_ptr<const MaterialData> waterMaterial;
    bool enablePostProcessing = true;
    // Coarser stand-ins for round meshes, for devices short of vertex throughput.
    bool lowMeshDetail = false;
};

namespace Engine
{
    template <>
    struct FieldCodec<QualitySettingsData>
    {
        static bool Read(const nlohmann::json& value, QualitySettingsData& out, FieldContext& context);
    };
}
