#pragma once

#include "engine/render/GpuResource.h"

#include <memory>
#include <string>

namespace Engine
{
    // GLSL sources without the #version line: the backend puts "#version 330 core" or
    // "#version 300 es" plus precision lines in front, then the shared prelude (below).
    //
    // Vertex inputs: a_Position (0), a_Normal (1), a_Color (2), a_Uv (3), a_Model (4..7, per instance),
    // a_Tint (8, per instance). Uniforms the renderer sets when a shader declares them:
    // u_ViewProjection, u_CameraPosition, u_Time, u_SunDirection (towards the sun), u_SunColor,
    // u_AmbientSky, u_AmbientGround, u_ShadowMatrix, u_ShadowMap, u_ShadowsOn, u_ShadowColor,
    // u_FogMode (0 off, 1 linear, 2 exp, 3 exp2), u_FogColor, u_FogParams (start, end, density),
    // _Color, _EmissionColor, _MainTex, and every named property of the material.
    // The prelude gives Fog(distance) to both stages and Shadow(shadowCoord) to fragment stages.
    // Each draw compiles the source with SHADOWS (0/1: receives shadows now), FOG_MODE (as
    // u_FogMode), MAIN_TEX (0/1: the material has a texture) and COLOR_GRADE (0/1) defined;
    // Fog and Shadow already follow them, and a shader may use them to leave out what is off.
    class Shader
    {
    public:
        Shader(std::string name, std::string vertexSource, std::string fragmentSource)
            : name(std::move(name)), vertex(std::move(vertexSource)), fragment(std::move(fragmentSource))
        {
        }

        const std::string& Name() const { return name; }
        const std::string& VertexSource() const { return vertex; }
        const std::string& FragmentSource() const { return fragment; }

        // The built-in shaders.
        static const std::shared_ptr<Shader>& Lit();
        static const std::shared_ptr<Shader>& Unlit();
        // Common declarations put in front of every shader stage.
        static const std::string& Prelude();

        mutable std::unique_ptr<GpuResource> Gpu;
        mutable bool Failed = false;  // compile error already reported; not retried every frame

    private:
        std::string name;
        std::string vertex;
        std::string fragment;
    };
}
