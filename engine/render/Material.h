#pragma once

#include "engine/core/Color.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
    class Shader;
    class Texture;

    enum class MaterialKind : int32_t
    {
        Lit = 0,
        Unlit = 1,
        Transparent = 2,  // lit, alpha-blended, drawn after opaque things, far to near
    };

    // Shader plus its properties. Colours, floats, float arrays and textures are looked up by name,
    // so a custom shader receives whatever it declares (e.g. "_SightDepthBuffer", 256 floats).
    class Material
    {
    public:
        explicit Material(MaterialKind kind = MaterialKind::Lit, const Color& color = Color());
        Material(std::shared_ptr<Shader> shader, bool transparent);

        static std::shared_ptr<Material> Create(MaterialKind kind, const Color& color = Color());
        std::shared_ptr<Material> Clone() const;

        std::string Name;
        MaterialKind Kind() const { return kind; }
        const std::shared_ptr<Shader>& GetShader() const { return shader; }
        void SetShader(std::shared_ptr<Shader> value);
        bool Transparent() const { return transparent; }
        void SetTransparent(bool value) { transparent = value; }
        bool DoubleSided = false;

        Color GetColor() const { return GetColor("_Color"); }
        void SetColor(const Color& value) { SetColor("_Color", value); }
        Color GetEmission() const { return GetColor("_EmissionColor"); }
        void SetEmission(const Color& value) { SetColor("_EmissionColor", value); }
        const std::shared_ptr<Texture>& MainTexture() const { return mainTexture; }
        void SetMainTexture(std::shared_ptr<Texture> value) { mainTexture = std::move(value); }

        Color GetColor(std::string_view name) const;
        void SetColor(std::string_view name, const Color& value);
        float GetFloat(std::string_view name, float fallback = 0.0f) const;
        void SetFloat(std::string_view name, float value);
        const std::vector<float>* GetFloatArray(std::string_view name) const;
        void SetFloatArray(std::string_view name, std::vector<float> values);
        // Copies in place: a per-frame update of a big array allocates nothing once it has its size.
        // (Names are views, so a literal longer than the short-string buffer costs nothing either.)
        void SetFloatArray(std::string_view name, const float* values, size_t count);
        bool HasProperty(std::string_view name) const;

        template <class T>
        struct Property
        {
            std::string Name;
            T Value;
        };
        const std::vector<Property<Color>>& Colors() const { return colors; }
        const std::vector<Property<float>>& Floats() const { return floats; }
        const std::vector<Property<std::vector<float>>>& FloatArrays() const { return arrays; }

    private:
        std::shared_ptr<Shader> shader;
        std::shared_ptr<Texture> mainTexture;
        std::vector<Property<Color>> colors;
        std::vector<Property<float>> floats;
        std::vector<Property<std::vector<float>>> arrays;
        MaterialKind kind;
        bool transparent = false;
    };
}
