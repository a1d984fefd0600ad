/*
 * Keeps a shader together with named colours, floats and float arrays, each type in its own list
 * searched from the front. Setters overwrite an existing name or append a new one, so a name
 * occurs once per list, though different lists may share it. Both constructors store "_Color" and
 * "_EmissionColor".
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"

namespace Engine
{
    namespace
    {
        template <class T>
        T* Find(std::vector<Material::Property<T>>& list, std::string_view name)
        {
            for (auto& p : list)
                if (p.Name == name)
                    return &p.Value;
            return nullptr;
        }
        template <class T>
        const T* Find(const std::vector<Material::Property<T>>& list, std::string_view name)
        {
            for (const auto& p : list)
                if (p.Name == name)
                    return &p.Value;
            return nullptr;
        }
    }

    // Transparent uses the lit shader too; only the blending flag sets it apart.
    Material::Material(MaterialKind kind, const Color& color)
        : shader(kind == MaterialKind::Unlit ? Shader::Unlit() : Shader::Lit()), kind(kind), transparent(kind == MaterialKind::Transparent)
    {
        SetColor("_Color", color);
        SetColor("_EmissionColor", Color(0, 0, 0, 0));
    }

    // A null shader falls back to the lit one. The kind follows from the flag alone, so a custom
    // shader is never reported as Unlit.
    Material::Material(std::shared_ptr<Shader> shader, bool transparent)
        : shader(shader ? std::move(shader) : Shader::Lit()), kind(transparent ? MaterialKind::Transparent : MaterialKind::Lit),
          transparent(transparent)
    {
        SetColor("_Color", Color());
        SetColor("_EmissionColor", Color(0, 0, 0, 0));
    }

    std::shared_ptr<Material> Material::Create(MaterialKind kind, const Color& color) { return std::make_shared<Material>(kind, color); }

    // Property values are copied, while the shader and main texture stay shared with the source.
    std::shared_ptr<Material> Material::Clone() const
    {
        auto copy = std::make_shared<Material>(*this);
        copy->Name = Name + " (Instance)";
        return copy;
    }

    void Material::SetShader(std::shared_ptr<Shader> value) { shader = value ? std::move(value) : Shader::Lit(); }

    // An unset name reads as transparent black, the same as a colour stored with that value;
    // HasProperty tells them apart.
    Color Material::GetColor(std::string_view name) const
    {
        const Color* found = Find(colors, name);
        return found ? *found : Color(0, 0, 0, 0);
    }

    void Material::SetColor(std::string_view name, const Color& value)
    {
        if (Color* found = Find(colors, name))
            *found = value;
        else
            colors.push_back({std::string(name), value});
    }

    float Material::GetFloat(std::string_view name, float fallback) const
    {
        const float* found = Find(floats, name);
        return found ? *found : fallback;
    }

    void Material::SetFloat(std::string_view name, float value)
    {
        if (float* found = Find(floats, name))
            *found = value;
        else
            floats.push_back({std::string(name), value});
    }

    // Null if the name was never set. Adding another array may move the list's storage, so don't
    // hold the pointer across a call that adds one.
    const std::vector<float>* Material::GetFloatArray(std::string_view name) const { return Find(arrays, name); }

    void Material::SetFloatArray(std::string_view name, std::vector<float> values)
    {
        if (auto* found = Find(arrays, name))
            *found = std::move(values);
        else
            arrays.push_back({std::string(name), std::move(values)});
    }

    void Material::SetFloatArray(std::string_view name, const float* values, size_t count)
    {
        auto* found = Find(arrays, name);
        if (found == nullptr)
        {
            arrays.push_back({std::string(name), {}});
            found = &arrays.back().Value;
        }
        // The values must not come from the stored array itself, as assign cannot take a range of
        // its own elements.
        found->assign(values, values + count);
    }

    bool Material::HasProperty(std::string_view name) const { return Find(colors, name) || Find(floats, name) || Find(arrays, name); }
}
