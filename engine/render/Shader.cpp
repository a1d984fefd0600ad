/*
 * Supplies the GLSL text of the two built-in surface shaders and the declarations they share, and
 * wraps it in Shader objects made on first use. Nothing is compiled here: the GL device picks a
 * variant for a draw and compiles the text with SHADOWS, FOG_MODE and MAIN_TEX set. The vertex
 * stage works out position, colour and, for Lit, lighting, and hands them to the fragment stage.
 * Both stages keep a varying behind the same switch, so changing an #if in one needs the same
 * change in the other.
 */
#include "engine/render/Shader.h"

namespace Engine
{
    namespace
    {
        // Linear fog with start 10 and end 50 gives (50 - 30) / 40 = 0.5 at distance 30; the
        // 0.0001 floor keeps equal start and end from dividing by zero. SunNormal divides by the
        // squared axis lengths since m multiplies by the length once more: an x axis scaled by 2
        // gives 2 / 4 = 1/2, the inverse scale a normal needs. Shadow treats points outside the
        // map as fully lit.
        const char* PreludeSource = R"(
uniform mat4 u_ViewProjection;
uniform vec3 u_CameraPosition;
uniform float u_Time;
uniform vec3 u_SunDirection;
uniform vec3 u_SunColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientGround;
uniform mat4 u_ShadowMatrix;
uniform int u_ShadowsOn;
uniform vec4 u_ShadowColor;
uniform vec2 u_ShadowTexel;
uniform int u_FogMode;
uniform vec3 u_FogColor;
uniform vec3 u_FogParams;
uniform vec4 _Color;
uniform vec4 _EmissionColor;

// 1 = clear, 0 = all fog; the formula is picked when the variant is compiled.
float Fog(float distance)
{
#if FOG_MODE == 1
    return clamp((u_FogParams.y - distance) / max(u_FogParams.y - u_FogParams.x, 0.0001), 0.0, 1.0);
#elif FOG_MODE == 2
    return exp(-u_FogParams.z * distance);
#elif FOG_MODE == 3
    float d = u_FogParams.z * distance;
    return exp(-d * d);
#else
    return 1.0;
#endif
}

vec3 SunNormal(mat4 model, vec3 normal)
{
    // Inverse-transpose of rotation * scale, without a matrix inverse per vertex.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    return normalize(m * (normal / s2));
}

#ifdef FRAGMENT
uniform sampler2DShadow u_ShadowMap;

float Shadow(vec4 coord)
{
#if SHADOWS
    vec3 p = coord.xyz / coord.w;
    if (u_ShadowsOn == 0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    // Four bilinear-compared taps: a soft 3x3-texel edge.
    vec2 t = u_ShadowTexel * 0.75;
    float s = texture(u_ShadowMap, vec3(p.xy + vec2(-t.x, -t.y), p.z));
    s += texture(u_ShadowMap, vec3(p.xy + vec2(t.x, -t.y), p.z));
    s += texture(u_ShadowMap, vec3(p.xy + vec2(-t.x, t.y), p.z));
    s += texture(u_ShadowMap, vec3(p.xy + vec2(t.x, t.y), p.z));
    return s * 0.25;
#else
    return 1.0;
#endif
}
#endif
)";

        // Varyings a variant does not use are left out: each costs set-up per triangle and
        // interpolation per pixel.
        const char* LitVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv;
layout(location = 4) in mat4 a_Model;
layout(location = 8) in vec4 a_Tint;
out vec4 v_Color;
out vec3 v_Ambient;
#if SHADOWS
out vec3 v_Direct;
out vec4 v_ShadowCoord;
#endif
#if MAIN_TEX
out vec2 v_Uv;
#endif
#if FOG_MODE != 0
out vec3 v_World;
#endif
void main()
{
    vec4 world = a_Model * vec4(a_Position, 1.0);
    vec3 n = SunNormal(a_Model, a_Normal);
    // Faces are flat, so lighting per vertex is lighting per face.
    float ndl = max(dot(n, u_SunDirection), 0.0);
    vec3 ambient = mix(u_AmbientGround, u_AmbientSky, n.y * 0.5 + 0.5);
#if SHADOWS
    v_Ambient = ambient;
    v_Direct = u_SunColor * ndl;
    v_ShadowCoord = u_ShadowMatrix * vec4(world.xyz + n * 0.04, 1.0);
#else
    v_Ambient = ambient + u_SunColor * ndl;
#endif
    v_Color = a_Color * a_Tint * _Color;
#if MAIN_TEX
    v_Uv = a_Uv;
#endif
#if FOG_MODE != 0
    v_World = world.xyz;
#endif
    gl_Position = u_ViewProjection * world;
}
)";

        // Fully lit, shade is 1 and the sum is ambient plus direct, the same as the variant
        // without shadows. Fully shadowed, the direct part is gone and the ambient part is
        // multiplied by the shadow colour. Emission is added after lighting, so shadows do not dim
        // it, but before fog, so fog does hide it.
        const char* LitFragment = R"(
in vec4 v_Color;
in vec3 v_Ambient;
#if SHADOWS
in vec3 v_Direct;
in vec4 v_ShadowCoord;
#endif
#if MAIN_TEX
in vec2 v_Uv;
uniform sampler2D _MainTex;
#endif
#if FOG_MODE != 0
in vec3 v_World;
#endif
layout(location = 0) out vec4 o_Color;
void main()
{
    vec4 albedo = v_Color;
#if MAIN_TEX
    albedo *= texture(_MainTex, v_Uv);
#endif
#if SHADOWS
    float lit = Shadow(v_ShadowCoord);
    vec3 shade = mix(u_ShadowColor.rgb, vec3(1.0), lit);
    vec3 color = albedo.rgb * (v_Ambient * shade + v_Direct * lit) + _EmissionColor.rgb;
#else
    vec3 color = albedo.rgb * v_Ambient + _EmissionColor.rgb;
#endif
#if FOG_MODE != 0
    // Fog per pixel: big ground triangles would bend a per-vertex distance.
    color = mix(u_FogColor, color, Fog(distance(v_World, u_CameraPosition)));
#endif
    o_Color = vec4(color, albedo.a);
}
)";

        // Attribute locations match LitVertex, with the normal at 1 left out, so the same vertex
        // arrays serve both shaders.
        const char* UnlitVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_Uv;
layout(location = 4) in mat4 a_Model;
layout(location = 8) in vec4 a_Tint;
out vec4 v_Color;
#if MAIN_TEX
out vec2 v_Uv;
#endif
#if FOG_MODE != 0
out vec3 v_World;
#endif
void main()
{
    vec4 world = a_Model * vec4(a_Position, 1.0);
    v_Color = a_Color * a_Tint * _Color;
#if MAIN_TEX
    v_Uv = a_Uv;
#endif
#if FOG_MODE != 0
    v_World = world.xyz;
#endif
    gl_Position = u_ViewProjection * world;
}
)";

        // Emission and fog change rgb alone; alpha comes from the vertex stage's colour and the
        // texture, so neither affects blending.
        const char* UnlitFragment = R"(
in vec4 v_Color;
#if MAIN_TEX
in vec2 v_Uv;
uniform sampler2D _MainTex;
#endif
#if FOG_MODE != 0
in vec3 v_World;
#endif
layout(location = 0) out vec4 o_Color;
void main()
{
    vec4 color = v_Color;
#if MAIN_TEX
    color *= texture(_MainTex, v_Uv);
#endif
    vec3 rgb = color.rgb + _EmissionColor.rgb;
#if FOG_MODE != 0
    rgb = mix(u_FogColor, rgb, Fog(distance(v_World, u_CameraPosition)));
#endif
    o_Color = vec4(rgb, color.a);
}
)";
    }

    // The static is built on the first call and shared from then on, so materials that use it also
    // share the compiled variants kept in Gpu.
    const std::shared_ptr<Shader>& Shader::Lit()
    {
        static const auto shader = std::make_shared<Shader>("Lit", LitVertex, LitFragment);
        return shader;
    }

    const std::shared_ptr<Shader>& Shader::Unlit()
    {
        static const auto shader = std::make_shared<Shader>("Unlit", UnlitVertex, UnlitFragment);
        return shader;
    }

    const std::string& Shader::Prelude()
    {
        static const std::string text = PreludeSource;
        return text;
    }
}
