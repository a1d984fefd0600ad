#pragma once

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlLife.h"
#include "engine/render/gl/ShaderVariant.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{
    class Shader;

    // A linked program and its uniforms, looked up by name without allocating.
    class GlShader : public GlResource
    {
    public:
        struct Uniform
        {
            GLint Location = -1;
            GLenum Type = 0;
            GLint Size = 0;
        };

        // Null with *error holding the compiler's log on failure.
        static std::unique_ptr<GlShader> Compile(const Shader& shader, bool es, std::shared_ptr<GlLife> life, std::string* error,
                                                 const ShaderVariant& variant = {});
        // Both dialects' first lines for a stage.
        static std::string Header(bool es, bool fragment);
        ~GlShader() override;

        GLuint Program() const { return program; }
        const Uniform* Find(std::string_view name) const
        {
            auto found = uniforms.find(name);
            return found == uniforms.end() ? nullptr : &found->second;
        }
        // From the table read at link time: asking the driver every frame is a round trip.
        GLint Location(std::string_view name) const
        {
            const Uniform* found = Find(name);
            return found != nullptr ? found->Location : -1;
        }

        // Locations of the uniforms the renderer sets on every program (-1 when unused).
        struct Common
        {
            GLint ViewProjection, CameraPosition, Time, SunDirection, SunColor, AmbientSky, AmbientGround, ShadowMatrix, ShadowMap,
                ShadowsOn, ShadowColor, ShadowTexel, FogMode, FogColor, FogParams, MainTex;
        } Std{};
        uint64_t GlobalsStamp = 0;  // which view's globals are set

    private:
        GlShader(std::shared_ptr<GlLife> life) : GlResource(std::move(life)) {}
        GLuint program = 0;
        // Transparent, so a name is looked up without building a string.
        struct NameHash
        {
            using is_transparent = void;
            size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
        };
        std::unordered_map<std::string, Uniform, NameHash, std::equal_to<>> uniforms;
    };

    // A shader's programs, one per variant in use, each compiled the first time a draw needs it.
    class GlShaderVariants : public GlResource
    {
    public:
        explicit GlShaderVariants(std::shared_ptr<GlLife> life) : GlResource(std::move(life)) {}
        std::array<std::unique_ptr<GlShader>, ShaderVariant::Count> Programs;
    };
}
