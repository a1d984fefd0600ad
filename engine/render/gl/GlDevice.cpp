#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/GlUiPass.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderFrame.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlShader.h"
#include "engine/render/gl/GlTarget.h"
#include "engine/render/gl/GlTexture.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace Engine
{
    namespace
    {
        // One triangle covers the screen with no vertex buffer. Vertex IDs 0, 1 and 2 give p =
        // (0,0), (2,0), (0,2), which become (-1,-1), (3,-1), (-1,3) in clip space; the parts
        // beyond 1 are clipped, and v_Uv runs from 0 to 1 across the visible area.
        const char* FullscreenVertex = R"(
out vec2 v_Uv;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_Uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

        // The sky's near and far points are linear in screen space before the divide, so the
        // matrix work is done per vertex (3 of them) instead of per pixel.
        const char* SkyVertex = R"(
uniform mat4 u_InverseViewProjection;
out vec4 v_Near;
out vec4 v_Far;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = p * 2.0 - 1.0;
    v_Near = u_InverseViewProjection * vec4(ndc, -1.0, 1.0);
    v_Far = u_InverseViewProjection * vec4(ndc, 1.0, 1.0);
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

        const char* SkyFragment = R"(
in vec4 v_Near;
in vec4 v_Far;
uniform vec3 u_SkyTop;
uniform vec3 u_SkyHorizon;
uniform vec3 u_SkyBottom;
uniform float u_SkyExponent;
uniform int u_SkyMode;
uniform vec2 u_SunEdge;  // cosines of the glow's and the disc's angular radius
uniform vec3 u_SunDisc;
layout(location = 0) out vec4 o_Color;
void main()
{
    vec3 d = normalize(v_Far.xyz / v_Far.w - v_Near.xyz / v_Near.w);
    // One pow for both halves: both sides of a branch cost on a software rasteriser.
    float t = pow(abs(d.y), u_SkyExponent);
    vec3 c = mix(u_SkyHorizon, d.y >= 0.0 ? u_SkyTop : u_SkyBottom, t);
    if (u_SkyMode == 1)
        c = mix(c, u_SunDisc, smoothstep(u_SunEdge.x, u_SunEdge.y, dot(d, u_SunDirection)));
    o_Color = vec4(c, 1.0);
}
)";

        const char* PostFragment = R"(
in vec2 v_Uv;
uniform sampler2D u_Source;
uniform float u_Exposure;
uniform float u_Contrast;
uniform float u_Saturation;
uniform vec3 u_ColorFilter;
uniform float u_Vignette;
uniform float u_VignetteRadius;
uniform float u_VignetteSoftness;
layout(location = 0) out vec4 o_Color;
void main()
{
    vec3 c = texture(u_Source, v_Uv).rgb;
#if COLOR_GRADE
    c *= u_Exposure * u_ColorFilter;
    c = (c - 0.5) * u_Contrast + 0.5;
    float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = mix(vec3(luma), c, u_Saturation);
    float d = length(v_Uv - 0.5) * 1.4142136;
    c *= 1.0 - u_Vignette * smoothstep(u_VignetteRadius - u_VignetteSoftness, u_VignetteRadius, d);
#endif
    o_Color = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

        const char* DepthVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 4) in mat4 a_Model;
void main()
{
    gl_Position = u_ViewProjection * (a_Model * vec4(a_Position, 1.0));
}
)";

        const char* DepthFragment = R"(
layout(location = 0) out vec4 o_Color;
void main()
{
    o_Color = vec4(1.0);
}
)";

        const char* ErrorName(GLenum code)
        {
            switch (code)
            {
            case GL_INVALID_ENUM:
                return "GL_INVALID_ENUM";
            case GL_INVALID_VALUE:
                return "GL_INVALID_VALUE";
            case GL_INVALID_OPERATION:
                return "GL_INVALID_OPERATION";
            case GL_INVALID_FRAMEBUFFER_OPERATION:
                return "GL_INVALID_FRAMEBUFFER_OPERATION";
            case GL_OUT_OF_MEMORY:
                return "GL_OUT_OF_MEMORY";
            default:
                return "GL error";
            }
        }

        void Vec3(GLint location, const glm::vec3& v)
        {
            if (location >= 0)
                glUniform3f(location, v.x, v.y, v.z);
        }
        void Vec3(GLint location, const Color& c)
        {
            if (location >= 0)
                glUniform3f(location, c.r, c.g, c.b);
        }
    }

    struct GlDevice::State
    {
        std::shared_ptr<GlLife> life = std::make_shared<GlLife>();
        bool es = false;
        GLuint instanceBuffer = 0;
        size_t instanceCapacity = 0;
        GLuint dynamicVao = 0;
        GLuint dynamicBuffer = 0;
        size_t dynamicCapacity = 0;
        GLuint emptyVao = 0;
        GlTarget output;
        std::unique_ptr<GlUiPass> ui;
        bool uiFailed = false;
        bool viewsDrawn = false;  // since the last overlay
        GlTarget scene;
        GlTarget shadow;
        std::shared_ptr<Shader> depth = std::make_shared<Shader>("ShadowDepth", DepthVertex, DepthFragment);
        std::shared_ptr<Shader> sky = std::make_shared<Shader>("Sky", SkyVertex, SkyFragment);
        std::shared_ptr<Shader> post = std::make_shared<Shader>("Post", FullscreenVertex, PostFragment);
        std::shared_ptr<Texture> white = Texture::Solid(Color(1, 1, 1, 1));
        uint64_t stamp = 0;
        int width = 0;
        int height = 0;
        bool offscreen = false;
        bool drawn = false;

        GlShader* ShaderOf(const Shader& shader, const ShaderVariant& variant = {});
        const GlMesh* MeshOf(const Mesh& mesh);
        GLuint TextureOf(const Texture& texture);
        void Upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes);
        void SetGlobals(GlShader& shader, const RenderFrame& frame, const CameraView& view, const glm::mat4& viewProjection);
        void SetMaterial(GlShader& shader, const Material& material);
        void DrawBatches(const RenderFrame& frame, const CameraView& view, const Range<DrawBatch>& range, bool transparent);
        void DrawDynamic(const RenderFrame& frame, const CameraView& view);
        void DrawShadows(const RenderFrame& frame, const CameraView& view);
        void DrawSky(const RenderFrame& frame, const CameraView& view);
        void Composite(const CameraView& view, GLuint target, int width, int height);
    };

    GlDevice::GlDevice() : state(std::make_unique<State>()) {}

    GlDevice::~GlDevice()
    {
        if (state->instanceBuffer != 0)
            glDeleteBuffers(1, &state->instanceBuffer);
        if (state->dynamicBuffer != 0)
            glDeleteBuffers(1, &state->dynamicBuffer);
        if (state->dynamicVao != 0)
            glDeleteVertexArrays(1, &state->dynamicVao);
        if (state->emptyVao != 0)
            glDeleteVertexArrays(1, &state->emptyVao);
        state->depth.reset();
        state->sky.reset();
        state->post.reset();
        state->white.reset();
        state->output.Release();
        state->scene.Release();
        state->shadow.Release();
        // Meshes and shaders that outlive this device free their names without a context.
        state->life->Alive = false;
    }

    std::unique_ptr<GlDevice> GlDevice::Create(std::string* error)
    {
        const GLubyte* version = nullptr;
        if (GlVersionNumber() == 0 || (version = glGetString(GL_VERSION)) == nullptr)
        {
            if (error)
                *error = "no current GL context";
            return nullptr;
        }
        bool es = !GlIsDesktop();
        int number = GlVersionNumber();
        if ((es && number < 30) || (!es && number < 33))
        {
            if (error)
                *error = std::string("GL ") + reinterpret_cast<const char*>(version) + " is older than 3.3 core / ES 3.0";
            return nullptr;
        }
        std::unique_ptr<GlDevice> device(new GlDevice());
        State& s = *device->state;
        s.es = es;
        glGenBuffers(1, &s.instanceBuffer);
        glGenBuffers(1, &s.dynamicBuffer);
        glGenVertexArrays(1, &s.emptyVao);
        glGenVertexArrays(1, &s.dynamicVao);
        glBindVertexArray(s.dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.dynamicBuffer);
        GLsizei stride = sizeof(DynamicVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, Position)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, Color)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, Uv)));
        glBindVertexArray(0);
        // Built-in shaders must compile here; a failure means the backend cannot draw at all.
        for (const Shader* shader : {Shader::Lit().get(), Shader::Unlit().get(), s.depth.get(), s.sky.get(), s.post.get()})
            if (s.ShaderOf(*shader) == nullptr)
            {
                if (error)
                    *error = "built-in shader '" + shader->Name() + "' does not compile";
                return nullptr;
            }
        s.shadow.Ensure(16, 16, true);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return device;
    }

    std::string GlDevice::RendererName() const
    {
        const GLubyte* name = glGetString(GL_RENDERER);
        const GLubyte* version = glGetString(GL_VERSION);
        return std::string(name ? reinterpret_cast<const char*>(name) : "?") + " / " +
               (version ? reinterpret_cast<const char*>(version) : "?");
    }

    bool GlDevice::IsEs() const { return state->es; }

    std::string GlDevice::TakeErrors()
    {
        std::string text;
        for (int i = 0; i < 32; ++i)
        {
            GLenum code = glGetError();
            if (code == GL_NO_ERROR)
                break;
            text += (text.empty() ? "" : ", ") + std::string(ErrorName(code));
        }
        return text;
    }

    std::string GlDevice::CheckShaderDialects(const Shader& shader)
    {
        auto life = std::make_shared<GlLife>();
        std::string errors;
        bool desktop = GlIsDesktop();
        // Everything off and everything on: code behind a feature switch is checked too.
        ShaderVariant all;
        all.Shadows = all.MainTex = all.Grade = true;
        all.Fog = 1;
        for (bool es : {false, true})
            for (const ShaderVariant& variant : {ShaderVariant{}, all})
            {
                if (!es && !desktop)
                    continue;
                std::string error;
                if (!GlShader::Compile(shader, es, life, &error, variant))
                {
                    errors += std::string(es ? "GLSL ES 300: " : "GLSL 330: ") + error + "\n";
                    break;
                }
            }
        return errors;
    }

    GlShader* GlDevice::State::ShaderOf(const Shader& shader, const ShaderVariant& variant)
    {
        if (shader.Gpu && !static_cast<GlShaderVariants*>(shader.Gpu.get())->BelongsTo(life))
        {
            shader.Gpu.reset();
            shader.Failed = false;
        }
        if (shader.Failed)
            return nullptr;
        if (!shader.Gpu)
            shader.Gpu = std::make_unique<GlShaderVariants>(life);
        std::unique_ptr<GlShader>& program = static_cast<GlShaderVariants*>(shader.Gpu.get())->Programs[variant.Key()];
        if (program)
            return program.get();
        std::string error;
        program = GlShader::Compile(shader, es, life, &error, variant);
        if (!program)
        {
            Log::Error(error);
            shader.Failed = true;  // a broken source breaks every variant: not retried each frame
            return nullptr;
        }
        return program.get();
    }

    const GlMesh* GlDevice::State::MeshOf(const Mesh& mesh)
    {
        if (mesh.GpuVersion == mesh.Version() && mesh.Gpu && static_cast<GlMesh*>(mesh.Gpu.get())->BelongsTo(life))
            return static_cast<GlMesh*>(mesh.Gpu.get());
        if (mesh.GpuVersion == mesh.Version() && !mesh.Gpu)
            return nullptr;  // broken, already reported
        mesh.GpuVersion = mesh.Version();
        mesh.Gpu.reset();
        if (std::string problem = mesh.Validate(); !problem.empty())
        {
            Log::Error("not drawn: " + problem);
            return nullptr;
        }
        mesh.Gpu = std::make_unique<GlMesh>(mesh, instanceBuffer, life);
        return static_cast<GlMesh*>(mesh.Gpu.get());
    }

    GLuint GlDevice::State::TextureOf(const Texture& texture)
    {
        if (!texture.Gpu || texture.GpuVersion != texture.Version() || !static_cast<GlTexture*>(texture.Gpu.get())->BelongsTo(life))
        {
            texture.Gpu = std::make_unique<GlTexture>(texture, life);
            texture.GpuVersion = texture.Version();
        }
        return static_cast<GlTexture*>(texture.Gpu.get())->Name();
    }

    unsigned GlDevice::ProgramOf(const Shader& shader, const ShaderVariant& variant)
    {
        GlShader* gl = state->ShaderOf(shader, variant);
        return gl ? gl->Program() : 0;
    }
    unsigned GlDevice::ShadowProgram() { return ProgramOf(*state->depth); }
    unsigned GlDevice::InstanceBuffer() const { return state->instanceBuffer; }
    unsigned GlDevice::VertexArrayOf(const Mesh& mesh, int* indexCount)
    {
        const GlMesh* gl = state->MeshOf(mesh);
        if (indexCount)
            *indexCount = gl ? gl->IndexCount() : 0;
        return gl ? gl->Vao() : 0;
    }

    void GlDevice::State::Upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes)
    {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        if (bytes > capacity)
        {
            capacity = std::max(bytes + bytes / 2, size_t(4096));
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
        }
        else
        {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr,
                         GL_STREAM_DRAW);  // orphan: no stall on the last frame
        }
        if (bytes > 0)
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
    }

    void GlDevice::State::SetGlobals(GlShader& shader, const RenderFrame& frame, const CameraView& view, const glm::mat4& viewProjection)
    {
        glUseProgram(shader.Program());
        if (shader.GlobalsStamp == stamp)
            return;
        shader.GlobalsStamp = stamp;
        const auto& u = shader.Std;
        const RenderSettings& rs = frame.Settings;
        if (u.ViewProjection >= 0)
            glUniformMatrix4fv(u.ViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        Vec3(u.CameraPosition, view.Position);
        if (u.Time >= 0)
            glUniform1f(u.Time, frame.Time);
        Vec3(u.SunDirection, frame.SunDirection);
        Vec3(u.SunColor, frame.SunColor);
        Vec3(u.AmbientSky, rs.AmbientSky);
        Vec3(u.AmbientGround, rs.AmbientGround);
        if (u.ShadowMatrix >= 0)
            glUniformMatrix4fv(u.ShadowMatrix, 1, GL_FALSE, glm::value_ptr(view.ShadowMatrix));
        if (u.ShadowMap >= 0)
            glUniform1i(u.ShadowMap, 2);
        if (u.MainTex >= 0)
            glUniform1i(u.MainTex, 1);
        if (u.ShadowColor >= 0)
            glUniform4f(u.ShadowColor, rs.ShadowColor.r, rs.ShadowColor.g, rs.ShadowColor.b, rs.ShadowColor.a);
        if (u.ShadowTexel >= 0)
        {
            float texel = 1.0f / static_cast<float>(std::max(shadow.Width(), 1));
            glUniform2f(u.ShadowTexel, texel, texel);
        }
        if (u.FogMode >= 0)
            glUniform1i(u.FogMode, static_cast<int>(rs.Fog));
        Vec3(u.FogColor, rs.FogColor);
        if (u.FogParams >= 0)
            glUniform3f(u.FogParams, rs.FogStart, rs.FogEnd, rs.FogDensity);
    }

    void GlDevice::State::SetMaterial(GlShader& shader, const Material& material)
    {
        for (const auto& p : material.Colors())
            if (const auto* u = shader.Find(p.Name))
            {
                if (u->Type == GL_FLOAT_VEC4)
                    glUniform4f(u->Location, p.Value.r, p.Value.g, p.Value.b, p.Value.a);
                else if (u->Type == GL_FLOAT_VEC3)
                    glUniform3f(u->Location, p.Value.r, p.Value.g, p.Value.b);
            }
        for (const auto& p : material.Floats())
            if (const auto* u = shader.Find(p.Name); u != nullptr && u->Type == GL_FLOAT)
                glUniform1f(u->Location, p.Value);
        for (const auto& p : material.FloatArrays())
            if (const auto* u = shader.Find(p.Name))
            {
                // A float[N] or vec4[N/4] uniform; the latter fits ES 3.0's uniform limits.
                if (u->Type == GL_FLOAT)
                    glUniform1fv(u->Location, static_cast<GLsizei>(std::min<size_t>(p.Value.size(), static_cast<size_t>(u->Size))),
                                 p.Value.data());
                else if (u->Type == GL_FLOAT_VEC4)
                    glUniform4fv(u->Location, static_cast<GLsizei>(std::min<size_t>(p.Value.size() / 4, static_cast<size_t>(u->Size))),
                                 p.Value.data());
            }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, TextureOf(material.MainTexture() ? *material.MainTexture() : *white));
    }

    void GlDevice::State::DrawBatches(const RenderFrame& frame, const CameraView& view, const Range<DrawBatch>& range, bool transparent)
    {
        if (transparent)
        {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        for (uint32_t i = 0; i < range.Count; ++i)
        {
            const DrawBatch& batch = frame.Batches[range.First + i];
            ShaderVariant variant;
            variant.Shadows = view.HasShadows && batch.ReceiveShadows;
            variant.Fog = static_cast<int>(frame.Settings.Fog);
            variant.MainTex = batch.MaterialData->MainTexture() != nullptr;
            GlShader* shader = ShaderOf(*batch.MaterialData->GetShader(), variant);
            const GlMesh* mesh = MeshOf(*batch.MeshData);
            if (shader == nullptr || mesh == nullptr)
                continue;
            SetGlobals(*shader, frame, view, view.ViewProjection);
            SetMaterial(*shader, *batch.MaterialData);
            if (shader->Std.ShadowsOn >= 0)
                glUniform1i(shader->Std.ShadowsOn, view.HasShadows && batch.ReceiveShadows ? 1 : 0);
            if (batch.MaterialData->DoubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            mesh->BindInstances(instanceBuffer, batch.FirstInstance);
            glDrawElementsInstanced(GL_TRIANGLES, mesh->IndexCount(), GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.InstanceCount));
        }
        glEnable(GL_CULL_FACE);
        if (transparent)
        {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    }

    void GlDevice::State::DrawDynamic(const RenderFrame& frame, const CameraView& view)
    {
        if (view.Dynamic.Count == 0)
            return;
        glBindVertexArray(dynamicVao);
        // Attributes with no array read these constants: identity model, white tint, up normal.
        glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
        glVertexAttrib4f(4, 1, 0, 0, 0);
        glVertexAttrib4f(5, 0, 1, 0, 0);
        glVertexAttrib4f(6, 0, 0, 1, 0);
        glVertexAttrib4f(7, 0, 0, 0, 1);
        glVertexAttrib4f(8, 1, 1, 1, 1);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        for (uint32_t i = 0; i < view.Dynamic.Count; ++i)
        {
            const DynamicDraw& draw = frame.DynamicDraws[view.Dynamic.First + i];
            ShaderVariant variant;
            variant.Fog = static_cast<int>(frame.Settings.Fog);
            variant.MainTex = draw.MaterialData->MainTexture() != nullptr;
            GlShader* shader = ShaderOf(*draw.MaterialData->GetShader(), variant);
            if (shader == nullptr)
                continue;
            SetGlobals(*shader, frame, view, view.ViewProjection);
            SetMaterial(*shader, *draw.MaterialData);
            if (shader->Std.ShadowsOn >= 0)
                glUniform1i(shader->Std.ShadowsOn, 0);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(draw.FirstVertex), static_cast<GLsizei>(draw.VertexCount));
        }
        glEnable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    void GlDevice::State::DrawShadows(const RenderFrame& frame, const CameraView& view)
    {
        int size = std::clamp(frame.Settings.ShadowResolution, 16, 4096);
        shadow.Ensure(size, size, true);
        glBindFramebuffer(GL_FRAMEBUFFER, shadow.Framebuffer());
        glViewport(0, 0, size, size);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        GlShader* depthShader = ShaderOf(*depth);
        if (depthShader != nullptr)
        {
            ++stamp;
            SetGlobals(*depthShader, frame, view, view.ShadowViewProjection);
            for (uint32_t i = 0; i < view.ShadowCasters.Count; ++i)
            {
                const DrawBatch& batch = frame.Batches[view.ShadowCasters.First + i];
                const GlMesh* mesh = MeshOf(*batch.MeshData);
                if (mesh == nullptr)
                    continue;
                mesh->BindInstances(instanceBuffer, batch.FirstInstance);
                glDrawElementsInstanced(GL_TRIANGLES, mesh->IndexCount(), GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(batch.InstanceCount));
            }
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void GlDevice::State::DrawSky(const RenderFrame& frame, const CameraView& view)
    {
        GlShader* shader = ShaderOf(*sky);
        if (shader == nullptr)
            return;
        SetGlobals(*shader, frame, view, view.ViewProjection);
        const RenderSettings& rs = frame.Settings;
        glm::mat4 inverse = glm::inverse(view.ViewProjection);
        glUniformMatrix4fv(shader->Location("u_InverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
        Vec3(shader->Location("u_SkyTop"), rs.SkyTop);
        Vec3(shader->Location("u_SkyHorizon"), rs.SkyHorizon);
        Vec3(shader->Location("u_SkyBottom"), rs.SkyBottom);
        Vec3(shader->Location("u_SunDisc"), rs.SunDiscColor);
        glUniform1f(shader->Location("u_SkyExponent"), rs.SkyExponent);
        glUniform2f(shader->Location("u_SunEdge"), std::cos(rs.SunSize * 1.5f), std::cos(rs.SunSize));
        glUniform1i(shader->Location("u_SkyMode"), static_cast<int>(rs.Skybox));
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);  // the full-screen triangle winds the other way from mirrored views
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }

    void GlDevice::State::Composite(const CameraView& view, GLuint target, int w, int h)
    {
        ShaderVariant variant;
        variant.Grade = view.PostProcessing;
        GlShader* shader = ShaderOf(*post, variant);
        if (shader == nullptr)
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(shader->Program());
        const PostProcessSettings& p = view.Post;
        glUniform1i(shader->Location("u_Source"), 3);
        glUniform1f(shader->Location("u_Exposure"), p.Exposure);
        glUniform1f(shader->Location("u_Contrast"), p.Contrast);
        glUniform1f(shader->Location("u_Saturation"), p.Saturation);
        Vec3(shader->Location("u_ColorFilter"), p.ColorFilter);
        glUniform1f(shader->Location("u_Vignette"), p.VignetteIntensity);
        glUniform1f(shader->Location("u_VignetteRadius"), p.VignetteRadius);
        glUniform1f(shader->Location("u_VignetteSoftness"), std::max(p.VignetteSoftness, 0.001f));
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, scene.ColorTexture());
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
    }

    void GlDevice::Execute(const RenderFrame& frame, bool offscreen)
    {
        State& s = *state;
        s.width = frame.Width;
        s.height = frame.Height;
        s.offscreen = offscreen;
        if (offscreen && !s.output.Ensure(frame.Width, frame.Height, false))
        {
            Log::Error("offscreen target of " + std::to_string(frame.Width) + "x" + std::to_string(frame.Height) + " is incomplete");
            return;
        }
        GLuint finalTarget = offscreen ? s.output.Framebuffer() : 0;
        s.Upload(s.instanceBuffer, s.instanceCapacity, frame.Instances.data(), frame.Instances.size() * sizeof(InstanceData));
        s.Upload(s.dynamicBuffer, s.dynamicCapacity, frame.Vertices.data(), frame.Vertices.size() * sizeof(DynamicVertex));

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // Views mirror Z (the transform's +Z is forward), so outward faces wind clockwise on screen.
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        bool first = true;
        for (const CameraView& view : frame.Views)
        {
            if (view.HasShadows)
                s.DrawShadows(frame, view);
            ++s.stamp;
            bool intermediate = view.PostProcessing || view.RenderScale < 0.999f;
            int w = frame.Width, h = frame.Height;
            if (intermediate)
            {
                w = std::max(1, static_cast<int>(std::lround(frame.Width * view.RenderScale)));
                h = std::max(1, static_cast<int>(std::lround(frame.Height * view.RenderScale)));
                s.scene.Ensure(w, h, false);
                glBindFramebuffer(GL_FRAMEBUFFER, s.scene.Framebuffer());
            }
            else
            {
                glBindFramebuffer(GL_FRAMEBUFFER, finalTarget);
            }
            glViewport(0, 0, w, h);
            glActiveTexture(GL_TEXTURE2);
            glBindTexture(GL_TEXTURE_2D, s.shadow.DepthTexture());
            glDepthMask(GL_TRUE);
            if (first || intermediate)
            {
                glClearColor(view.Background.r, view.Background.g, view.Background.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            }
            else
            {
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            s.DrawBatches(frame, view, view.Opaque, false);
            if (view.DrawSky)
                s.DrawSky(frame, view);
            s.DrawBatches(frame, view, view.Transparent, true);
            s.DrawDynamic(frame, view);
            if (intermediate)
                s.Composite(view, finalTarget, frame.Width, frame.Height);
            first = false;
        }
        glBindVertexArray(0);
        s.drawn = true;
        s.viewsDrawn = true;
    }

    void GlDevice::DrawOverlay(const UiOverlay& overlay, int width, int height, bool offscreen)
    {
        State& s = *state;
        if (!s.ui && !s.uiFailed)
        {
            auto pass = std::make_unique<GlUiPass>();
            std::string error;
            if (pass->Initialize(s.es, &error))
                s.ui = std::move(pass);
            else
            {
                s.uiFailed = true;  // reported once; the 3D view still draws
                Log::Error(error);
            }
        }
        if (!s.ui)
            return;
        if (offscreen && !s.output.Ensure(width, height, false))
            return;
        glBindFramebuffer(GL_FRAMEBUFFER, offscreen ? s.output.Framebuffer() : 0);
        if (!s.viewsDrawn)
        {
            // No camera drew this frame: start from a plain backdrop, not last frame's leftovers.
            glViewport(0, 0, width, height);
            glClearColor(0.12f, 0.1f, 0.16f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        s.viewsDrawn = false;
        s.ui->Draw(overlay, width, height);
        s.width = width;
        s.height = height;
        s.offscreen = offscreen;
        s.drawn = true;
    }

    bool GlDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const
    {
        const State& s = *state;
        if (!s.drawn)
            return false;
        width = s.width;
        height = s.height;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.offscreen ? s.output.Framebuffer() : 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        size_t row = static_cast<size_t>(width) * 4;
        rgba.resize(row * static_cast<size_t>(height));
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        // GL reads bottom row first; callers get screen order.
        std::vector<uint8_t> swap(row);
        for (int y = 0; y < height / 2; ++y)
        {
            uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
            uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
            std::memcpy(swap.data(), a, row);
            std::memcpy(a, b, row);
            std::memcpy(b, swap.data(), row);
        }
        return true;
    }
}
