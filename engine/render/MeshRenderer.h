#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/scene/ComponentRegistry.h"

#include <memory>
#include <string>

namespace Engine
{
    class Mesh;

    // A primitive named in a scene file ("box", "sphere", ...); an unknown name fails the load.
    struct PrimitiveName
    {
        std::string Value;
    };

    template <>
    struct FieldCodec<PrimitiveName>
    {
        static bool Read(const nlohmann::json& value, PrimitiveName& out, FieldContext& context);
    };

    template <>
    struct FieldCodec<MaterialKind>
    {
        static bool Read(const nlohmann::json& value, MaterialKind& out, FieldContext& context);
    };

    // Draws a mesh with a material. Copies of one mesh and one shared material are drawn together
    // in one instanced call; Tint varies per renderer without breaking that.
    class MeshRenderer : public Component
    {
    public:
        // Designer fields: "mesh", "material" (lit/unlit/transparent), "color", "emission",
        // "tint", "castShadows", "receiveShadows".
        PrimitiveName MeshName;
        MaterialKind Kind = MaterialKind::Lit;
        Color BaseColor{1, 1, 1, 1};
        Color Emission{0, 0, 0, 0};
        Color Tint{1, 1, 1, 1};
        bool CastShadows = true;
        bool ReceiveShadows = true;

        static void Reflect(TypeBuilder<MeshRenderer>& type);

        const std::shared_ptr<Mesh>& GetMesh() const { return mesh; }
        void SetMesh(std::shared_ptr<Mesh> value) { mesh = std::move(value); }

        // The material as shared with other renderers; changing it changes them all.
        const std::shared_ptr<Material>& SharedMaterial() const { return material; }
        void SetSharedMaterial(std::shared_ptr<Material> value);
        // This renderer's own copy, made on first call (it then no longer batches with the shared one).
        Material& GetMaterial();
        bool HasOwnMaterial() const { return ownMaterial; }

        // World-space box of the mesh.
        Bounds WorldBounds() const;
        // Whether any camera drew it last frame.
        bool IsVisible() const { return visible; }
        void SetVisibleThisFrame(bool value) { visible = value; }

        void Awake() override;
        void OnEnable() override;
        void OnDisable() override;

        // Materials made from scene-file fields, shared by every renderer with the same kind and colours.
        static std::shared_ptr<Material> SharedFor(MaterialKind kind, const Color& color, const Color& emission);

    private:
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        bool ownMaterial = false;
        bool visible = false;
    };
}
