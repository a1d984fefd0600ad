/*
 * Builds a GL program from a shader's two stage sources and a variant's switches, and tables its
 * active uniforms by name. Each stage's text is joined as header, defines, shared prelude, then
 * the shader's own source, so the later parts can test the macros set earlier. A failed compile or
 * link frees its GL objects and reports through the optional error string. After a successful link
 * the uniform table is filled first, because the standard locations are then read from it rather
 * than from the driver.
 */
#include "engine/render/gl/GlShader.h"

#include "engine/render/Shader.h"

#include <vector>

namespace Engine
{
    namespace
    {
        // Returns 0 on failure with the shader object already deleted, so the caller has only
        // successful stages to clean up.
        GLuint CompileStage(GLenum stage, const std::string& source, std::string* error)
        {
            GLuint shader = glCreateShader(stage);
            const char* text = source.c_str();
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (ok == GL_TRUE)
                return shader;
            GLint length = 0;
            glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
            // Keeps at least one character for the terminator when the driver reports no log;
            // c_str() below then cuts the text at that terminator.
            std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
            glGetShaderInfoLog(shader, length, nullptr, log.data());
            if (error)
                *error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + log.c_str();
            glDeleteShader(shader);
            return 0;
        }
    }

    // Every macro is defined, with 0 for off, so sources can test values with #if. The mask holds
    // FOG_MODE to 0 to 3; a Fog of 5 would give 1.
    std::string ShaderVariant::Defines() const
    {
        return std::string("#define SHADOWS ") + (Shadows ? "1" : "0") + "\n#define FOG_MODE " + std::to_string(Fog & 3) +
               "\n#define MAIN_TEX " + (MainTex ? "1" : "0") + "\n#define COLOR_GRADE " + (Grade ? "1" : "0") + "\n";
    }

    // The #version line has to come first in the source, so this text leads each stage. ES has no
    // default float precision in fragment shaders and none for sampler2DShadow, hence the
    // precision lines.
    std::string GlShader::Header(bool es, bool fragment)
    {
        std::string header = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n"
                                  "precision mediump sampler2D;\n"
                                : "#version 330 core\n";
        header += fragment ? "#define FRAGMENT 1\n" : "#define VERTEX 1\n";
        return header;
    }

    std::unique_ptr<GlShader> GlShader::Compile(const Shader& shader, bool es, std::shared_ptr<GlLife> life, std::string* error,
                                                const ShaderVariant& variant)
    {
        std::string stageError;
        std::string defines = variant.Defines();
        GLuint vertex =
            CompileStage(GL_VERTEX_SHADER, Header(es, false) + defines + Shader::Prelude() + shader.VertexSource(), &stageError);
        // Skipped when the vertex stage failed, so stageError keeps the message of the first
        // failing stage.
        GLuint fragment = vertex != 0 ? CompileStage(GL_FRAGMENT_SHADER,
                                                     Header(es, true) + defines + Shader::Prelude() + shader.FragmentSource(), &stageError)
                                      : 0;
        if (vertex == 0 || fragment == 0)
        {
            if (vertex != 0)
                glDeleteShader(vertex);
            if (error)
                *error = "shader '" + shader.Name() + "' " + stageError;
            return nullptr;
        }
        GLuint program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        // The shaders are still attached, so GL only marks them for deletion and frees them along
        // with the program.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE)
        {
            char log[2048] = {};
            glGetProgramInfoLog(program, sizeof(log), nullptr, log);
            if (error)
                *error = "shader '" + shader.Name() + "' does not link: " + log;
            glDeleteProgram(program);
            return nullptr;
        }
        // The constructor is private, which rules out make_unique. From here the result owns the
        // program and deletes it in its destructor.
        std::unique_ptr<GlShader> result(new GlShader(std::move(life)));
        result->program = program;
        GLint count = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i)
        {
            char name[256] = {};
            GLsizei length = 0;
            Uniform uniform;
            glGetActiveUniform(program, static_cast<GLuint>(i), sizeof(name), &length, &uniform.Size, &uniform.Type, name);
            // An array reported as "u_Items[0]" is stored under "u_Items", so callers look it up
            // by its plain name.
            std::string key(name, static_cast<size_t>(length));
            if (key.size() > 3 && key.compare(key.size() - 3, 3, "[0]") == 0)
                key.resize(key.size() - 3);  // arrays are set from their first element
            // Uses the name as the driver reported it, not the shortened key. Members of uniform
            // blocks get -1 here.
            uniform.Location = glGetUniformLocation(program, name);
            result->uniforms[key] = uniform;
        }
        // Names the program does not use stay at -1, which glUniform calls silently ignore.
        auto& s = result->Std;
        s.ViewProjection = result->Location("u_ViewProjection");
        s.CameraPosition = result->Location("u_CameraPosition");
        s.Time = result->Location("u_Time");
        s.SunDirection = result->Location("u_SunDirection");
        s.SunColor = result->Location("u_SunColor");
        s.AmbientSky = result->Location("u_AmbientSky");
        s.AmbientGround = result->Location("u_AmbientGround");
        s.ShadowMatrix = result->Location("u_ShadowMatrix");
        s.ShadowMap = result->Location("u_ShadowMap");
        s.ShadowsOn = result->Location("u_ShadowsOn");
        s.ShadowColor = result->Location("u_ShadowColor");
        s.ShadowTexel = result->Location("u_ShadowTexel");
        s.FogMode = result->Location("u_FogMode");
        s.FogColor = result->Location("u_FogColor");
        s.FogParams = result->Location("u_FogParams");
        s.MainTex = result->Location("_MainTex");
        return result;
    }

    GlShader::~GlShader()
    {
        if (ContextAlive() && program != 0)
            glDeleteProgram(program);
    }
}
