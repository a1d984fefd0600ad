/*
 * Turns a material description from JSON into fields, and those fields into a renderer material on
 * request.
 */
#include "game/visuals/MaterialData.h"

#include "engine/render/MeshRenderer.h"

// Looked up by value on each call, so a later change to the fields affects only later calls.
std::shared_ptr<Engine::Material> MaterialData::Shared() const { return Engine::MeshRenderer::SharedFor(kind, color, emission); }

bool MaterialData::FromJson(const nlohmann::json& value, MaterialData& out, Engine::FieldContext& context)
{
    if (!value.is_object())
        return context.Error = "a material is an object with \"kind\", \"color\" and \"emission\"", false;
    // Keys left out keep the values in out; the first failing key ends the read, with earlier ones
    // already written.
    for (const auto& [key, item] : value.items())
    {
        bool ok = true;
        if (key == "kind")
            ok = Engine::FieldCodec<Engine::MaterialKind>::Read(item, out.kind, context);
        else if (key == "color")
            ok = Engine::FieldCodec<Engine::Color>::Read(item, out.color, context);
        else if (key == "emission")
            ok = Engine::FieldCodec<Engine::Color>::Read(item, out.emission, context);
        else
            return context.Error = "unknown key '" + key + "' in a material", false;
        if (!ok)
            return context.Error = key + ": " + context.Error, false;
    }
    return true;
}
