/*
 * Draws an interface overlay in one indexed call, choosing per vertex between a colour sprite
 * sheet and a one-channel glyph sheet. Initialize builds the program, vertex layout and two empty
 * textures, and Draw does nothing until it has succeeded. Each Draw first refreshes the textures
 * whose version changed, then copies the vertices and indices into buffers that only grow. The
 * buffers, textures and version numbers live on between calls, so the GL context must be current
 * for all of them, the destructor included.
 */
#include "engine/render/gl/GlUiPass.h"

#include "engine/render/gl/GlShader.h"

#include <vector>

namespace Engine
{
    namespace
    {
        // Positions are in pixels with y pointing down, so clip y is negated. On an 800 by 600
        // screen (400, 150) gives clip (0, -0.5) and lands at (0, 0.5), in the upper half.
        const char* vertexSource = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aTexture;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out float vTexture;
void main()
{
    vUv = aUv;
    vColour = aColour;
    vTexture = aTexture;
    vec2 clip = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(clip.x, -clip.y, 0.0, 1.0);
}
)";
        // A glyph texel holds coverage in red; it becomes the alpha of a white texel, so the
        // vertex colour tints the text. The 0.5 threshold splits the flag values 0 and 1 without
        // comparing floats for equality.
        const char* fragmentSource = R"(
in vec2 vUv;
in vec4 vColour;
in float vTexture;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
out vec4 fragColour;
void main()
{
    vec4 texel = vTexture < 0.5 ? texture(uSprites, vUv) : vec4(1.0, 1.0, 1.0, texture(uGlyphs, vUv).r);
    fragColour = texel * vColour;
}
)";

        // Returns 0 on a compile error, with the shader already deleted and the driver's log, cut
        // to 1023 characters, in the optional error string. On success the caller owns the shader.
        GLuint Stage(GLenum kind, const std::string& source, std::string* error)
        {
            GLuint shader = glCreateShader(kind);
            const char* text = source.c_str();
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            GLint ok = 0;
            glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
            if (!ok)
            {
                char log[1024] = {};
                glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
                if (error)
                    *error = std::string("UI shader: ") + log;
                glDeleteShader(shader);
                return 0;
            }
            return shader;
        }

        // Replaces the buffer's contents from offset 0 and leaves it bound. Capacity is in bytes
        // and doubles the need when exceeded: 3600 bytes into an empty buffer allocate 7200, and a
        // following 5000 fit without a new allocation.
        void Reserve(GLenum target, GLuint buffer, size_t& capacity, size_t bytes, const void* data)
        {
            glBindBuffer(target, buffer);
            if (bytes > capacity)
            {
                capacity = bytes * 2;
                glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
            }
            glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
        }
    }

    GlUiPass::~GlUiPass()
    {
        // Initialize leaves program nonzero only once it goes on to create all the other objects,
        // so this one test covers them.
        if (program != 0)
        {
            glDeleteProgram(program);
            glDeleteVertexArrays(1, &vao);
            glDeleteBuffers(1, &vertexBuffer);
            glDeleteBuffers(1, &indexBuffer);
            glDeleteTextures(1, &sprites);
            glDeleteTextures(1, &glyphs);
        }
    }

    bool GlUiPass::Initialize(bool es, std::string* error)
    {
        GLuint vertex = Stage(GL_VERTEX_SHADER, GlShader::Header(es, false) + vertexSource, error);
        // The fragment stage is skipped when the vertex stage failed, which keeps the first error
        // message from being overwritten.
        GLuint fragment = vertex != 0 ? Stage(GL_FRAGMENT_SHADER, GlShader::Header(es, true) + fragmentSource, error) : 0;
        if (vertex == 0 || fragment == 0)
        {
            if (vertex != 0)
                glDeleteShader(vertex);
            return false;
        }
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        // The linked program no longer needs the shaders; GL frees them once they are detached or
        // the program is deleted.
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked)
        {
            if (error)
                *error = "UI shader did not link";
            glDeleteProgram(program);
            program = 0;
            return false;
        }
        screenLocation = glGetUniformLocation(program, "uScreen");
        glUseProgram(program);
        // Sampler uniforms hold texture unit numbers, matching the GL_TEXTURE0 and GL_TEXTURE1
        // bindings in Draw. They are program state, so setting them once is enough.
        glUniform1i(glGetUniformLocation(program, "uSprites"), 0);
        glUniform1i(glGetUniformLocation(program, "uGlyphs"), 1);

        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glBindVertexArray(vao);
        // The vertex array records the buffer bound at each glVertexAttribPointer call, and the
        // index buffer binding too, so both must be bound first. Reserve later resizes the same
        // buffer names, which keeps this setup valid.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        // Nine floats, 36 bytes a vertex: position at byte 0, uv at 8, colour at 16, texture
        // choice at 32. Draw's upload size and the shader's locations must change along with it.
        const GLsizei stride = 9 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
        glBindVertexArray(0);

        for (GLuint* texture : {&sprites, &glyphs})
        {
            glGenTextures(1, texture);
            glBindTexture(GL_TEXTURE_2D, *texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        return true;
    }

    void GlUiPass::Draw(const UiOverlay& overlay, int width, int height)
    {
        if (program == 0 || overlay.IndexCount == 0)
            return;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sprites);
        // The upload goes to the texture just bound on the active unit. Without pixels the version
        // is not recorded, so the sheet is still uploaded when they arrive.
        if (overlay.Sprites != nullptr && overlay.SpritesVersion != spritesVersion)
        {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, overlay.SpritesWidth, overlay.SpritesHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         overlay.Sprites);
            spritesVersion = overlay.SpritesVersion;
        }
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, glyphs);
        if (overlay.Glyphs != nullptr && overlay.GlyphsVersion != glyphsVersion)
        {
            // Rows are one byte per texel and tightly packed. With GL's default alignment of 4, a
            // sheet 510 wide would be read as if its rows were 512 bytes, skewing the glyphs.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, overlay.GlyphsSize, overlay.GlyphsSize, 0, GL_RED, GL_UNSIGNED_BYTE, overlay.Glyphs);
            glyphsVersion = overlay.GlyphsVersion;
        }
        glUseProgram(program);
        glUniform2f(screenLocation, static_cast<float>(width), static_cast<float>(height));
        // Must come before the index upload: the element buffer binding belongs to the bound
        // vertex array.
        glBindVertexArray(vao);
        Reserve(GL_ARRAY_BUFFER, vertexBuffer, vertexCapacity, overlay.VertexCount * 9 * sizeof(float), overlay.Vertices);
        Reserve(GL_ELEMENT_ARRAY_BUFFER, indexBuffer, indexCapacity, overlay.IndexCount * sizeof(uint32_t), overlay.Indices);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha is added with factor one so that coverage builds up in the target: 0.5 over 0.5
        // gives 0.75, where GL_SRC_ALPHA would give 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(overlay.IndexCount), GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
        // Blending and the active unit are put back, but depth test and culling stay off, and the
        // viewport and program stay as set here; later passes must set their own.
        glDisable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
    }
}
