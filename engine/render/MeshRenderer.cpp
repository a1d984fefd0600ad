/*
 * Reads a renderer's fields from JSON, turns them into a mesh and a material, and keeps the
 * renderer in its world's registry between OnEnable and OnDisable. The codecs reject bad names
 * with a message in context.Error. Awake fills in only what is still unset, so a mesh or material
 * assigned earlier from code wins over the fields. Field-made materials come from a cache shared
 * by all renderers until GetMaterial splits off a private clone.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderRegistry.h"

#include <map>
#include <tuple>

namespace Engine
{
    bool FieldCodec<PrimitiveName>::Read(const nlohmann::json& value, PrimitiveName& out, FieldContext& context)
    {
        // The comma expression stores the message and then yields false as the return value.
        if (!value.is_string())
            return context.Error = "expected a primitive name, found " + Detail::Describe(value), false;
        std::string name = value.get<std::string>();
        // The check ignores case, so "Sphere" passes and is stored as written; Primitives::Get
        // lowers it again.
        if (!Primitives::IsKnown(name))
        {
            std::string known;
            for (const auto& n : Primitives::Names())
                known += (known.empty() ? "" : ", ") + n;
            return context.Error = "unknown mesh '" + name + "' (known: " + known + ")", false;
        }
        out.Value = name;
        return true;
    }

    bool FieldCodec<MaterialKind>::Read(const nlohmann::json& value, MaterialKind& out, FieldContext& context)
    {
        std::string name = value.is_string() ? value.get<std::string>() : "";
        // Only these two spellings of each kind are accepted: "LIT" is an error, unlike in mesh
        // names.
        if (name == "lit" || name == "Lit")
            out = MaterialKind::Lit;
        else if (name == "unlit" || name == "Unlit")
            out = MaterialKind::Unlit;
        else if (name == "transparent" || name == "Transparent")
            out = MaterialKind::Transparent;
        else
            return context.Error = "expected \"lit\", \"unlit\" or \"transparent\", found " + Detail::Describe(value), false;
        return true;
    }

    void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type)
    {
        type.Field("mesh", &MeshRenderer::MeshName)
            .Field("material", &MeshRenderer::Kind)
            .Field("color", &MeshRenderer::BaseColor)
            .Field("emission", &MeshRenderer::Emission)
            .Field("tint", &MeshRenderer::Tint)
            .Field("castShadows", &MeshRenderer::CastShadows)
            .Field("receiveShadows", &MeshRenderer::ReceiveShadows);
    }

    std::shared_ptr<Material> MeshRenderer::SharedFor(MaterialKind kind, const Color& color, const Color& emission)
    {
        using Key = std::tuple<int, float, float, float, float, float, float, float>;
        // Weak pointers let a material die with its last user. lock() then returns null and the
        // entry is replaced by a fresh material. Colours must match exactly to share.
        static std::map<Key, std::weak_ptr<Material>> cache;
        Key key{static_cast<int>(kind), color.r, color.g, color.b, color.a, emission.r, emission.g, emission.b};
        if (auto found = cache.find(key); found != cache.end())
            if (auto material = found->second.lock())
                return material;
        auto material = Material::Create(kind, color);
        material->SetEmission(emission);
        cache[key] = material;
        return material;
    }

    void MeshRenderer::Awake()
    {
        // Get returns null for an unknown name. The renderer then stays without a mesh, and the
        // error is only logged.
        if (!mesh && !MeshName.Value.empty())
        {
            mesh = Primitives::Get(MeshName.Value);
            if (!mesh)
                Log::Error("MeshRenderer: unknown mesh '" + MeshName.Value + "'", &GetGameObject());
        }
        if (!material)
            material = SharedFor(Kind, BaseColor, Emission);
    }

    void MeshRenderer::OnEnable() { RenderRegistry::Add(RenderRegistry::Of(GetWorld()).MeshRenderers, this); }
    void MeshRenderer::OnDisable()
    {
        RenderRegistry::Remove(RenderRegistry::Of(GetWorld()).MeshRenderers, this);
        // Clears the flag so that it does not keep its last value while the renderer is disabled.
        visible = false;
    }

    void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> value)
    {
        material = std::move(value);
        // Without this reset, GetMaterial would take the new shared material for a private copy
        // and let the caller edit it for everyone.
        ownMaterial = false;
    }

    // Clones once and returns the same copy on later calls. It also works before Awake, which then
    // finds a material and keeps it.
    Material& MeshRenderer::GetMaterial()
    {
        if (!material)
            material = SharedFor(Kind, BaseColor, Emission);
        if (!ownMaterial)
        {
            material = material->Clone();
            ownMaterial = true;
        }
        return *material;
    }

    Bounds MeshRenderer::WorldBounds() const
    {
        // Without a mesh the result is a default Bounds, so callers need no null check.
        if (!mesh)
            return {};
        return mesh->GetBounds().Transformed(GetTransform().LocalToWorldMatrix());
    }
}
