// Frames per second at 540x960 for a level-sized stress scene, against a bare GL loop that draws
// the same instanced triangles with the same shaders and no scene layer. Mesa reads
// LP_NUM_THREADS once, when the process first initialises a display, and keeps that display:
// each thread setting therefore runs in a child process of its own. Every frame is checked for
// GL errors; a case that raised any fails with the count.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CharacterKit.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/OffscreenContext.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Engine;

namespace
{
    // Each case draws at this size, the bare loop's own framebuffer included, so their frame rates
    // compare the same pixel load.
    constexpr int Width = 540;
    constexpr int Height = 960;

    // The scene that each case builds afresh: ground, 60 props, 40 bodies, a sun and a camera.
    // Placement comes from loop indices and not from random numbers, so separate processes measure
    // the same layout.
    struct Stress
    {
        World world;
        std::vector<Transform*> swinging;  // arms and legs that move every frame

        Stress()
        {
            RenderSettings& rs = RenderSettings::Of(world);
            rs.Shadows = true;
            rs.Fog = FogMode::Linear;
            rs.FogStart = 20.0f;
            rs.FogEnd = 60.0f;
            auto* ground = world.CreateGameObject("Ground");
            ground->GetTransform().SetLocalScale(glm::vec3(4.0f));
            auto* g = ground->AddComponent<MeshRenderer>();
            g->SetMesh(Primitives::Get("plane"));
            g->SetSharedMaterial(Material::Create(MaterialKind::Lit, Color(0.55f, 0.8f, 0.45f)));
            // The ground receives shadows but stays out of the shadow pass.
            g->CastShadows = false;
            const char* props[] = {"rounded_box", "cylinder", "cone", "sphere", "box", "torus"};
            auto propMaterial = Material::Create(MaterialKind::Lit, Color(0.9f, 0.7f, 0.4f));
            for (int i = 0; i < 60; ++i)
            {
                auto* prop = world.CreateGameObject("Prop");
                // The radius cycles through twelve steps from 4.0 to 18.3 while the angle keeps
                // growing, which scatters the props over rings. Prop 13, for example, has angle
                // 7.93 and radius 5.3.
                float angle = static_cast<float>(i) * 0.61f, radius = 4.0f + static_cast<float>(i % 12) * 1.3f;
                prop->GetTransform().SetPosition({std::cos(angle) * radius, 0.6f, std::sin(angle) * radius + 4.0f});
                auto* r = prop->AddComponent<MeshRenderer>();
                r->SetMesh(Primitives::Get(props[i % 6]));
                r->SetSharedMaterial(propMaterial);
                // The tint varies per renderer while the material stays shared. Red takes 0.6, 0.8
                // or 1.0 and blue runs from 1.0 down to 0.7.
                r->Tint = Color(0.6f + 0.4f * static_cast<float>(i % 3) / 2.0f, 0.8f, 1.0f - 0.1f * static_cast<float>(i % 4));
            }
            for (int i = 0; i < 40; ++i)
            {
                GameObject* body = i % 2 == 0 ? CharacterKit::BuildHumanoid(world) : CharacterKit::BuildZombie(world);
                // Five rows of eight bodies: x runs from -5.6 to 5.6 and z from 0 to 8. Body 10 is
                // column 2 of row 1, at x -2.4 and z 2.
                body->GetTransform().SetPosition({static_cast<float>(i % 8) * 1.6f - 5.6f, 0, static_cast<float>(i / 8) * 2.0f});
                // Animate depends on this order. Every body adds five entries with the spine last,
                // so index / 5 is the body and index % 5 == 4 is its spine. Adding or moving a
                // bone means changing those numbers too.
                for (const char* bone : {"LeftArm", "RightArm", "LeftLeg", "RightLeg", "Spine"})
                    swinging.push_back(CharacterKit::FindBone(*body, bone));
            }
            auto* sun = world.CreateGameObject("Sun");
            sun->GetTransform().LookAt(glm::vec3(0.4f, -1.0f, 0.5f));
            sun->AddComponent<Light>();
            auto* eye = world.CreateGameObject("Camera");
            eye->GetTransform().SetPosition({0, 13, -12});
            eye->GetTransform().LookAt({0, 0, 4});
            eye->AddComponent<Camera>()->FieldOfView = 55.0f;
        }

        // Sets each bone's rotation from t alone, so equal times give equal poses however many
        // frames came before.
        void Animate(float t)
        {
            for (size_t i = 0; i < swinging.size(); ++i)
            {
                // Integer division gives the five bones of a body the same phase, and each further
                // body runs one radian ahead.
                float phase = t * 6.0f + static_cast<float>(i / 5);
                // Odd entries are shifted by half a turn, so the left and right limb of a pair
                // swing in opposite directions. Limbs reach 35 degrees and the spine 5. At t = 0,
                // entry 7 is a leg of body 1: sin(1 + 3.14159) * 35 is about -29.5 degrees.
                float swing = std::sin(phase + ((i % 2) ? 3.14159f : 0.0f)) * (i % 5 == 4 ? 5.0f : 35.0f);
                swinging[i]->SetLocalRotation(glm::quat(glm::radians(glm::vec3(swing, 0, 0))));
            }
        }
    };

    bool glErrorsSeen = false;  // makes the run's exit status fail, not only the case's report

    // Counts the GL errors of each frame; glGetError keeps one flag per kind, so a check per frame
    // is what tells one bad frame from a bad call every frame.
    struct ErrorCount
    {
        int Errors = 0;
        std::string First;

        // Takes one frame's errors as a comma-separated list, where an empty string means none.
        // First keeps the earliest non-empty list whole, for the message.
        void Take(std::string errors)
        {
            if (errors.empty())
                return;
            if (First.empty())
                First = errors;
            // One more error than there are commas: "0x0500, 0x0502" counts as 2. The empty string
            // has already returned, as it would count as 1 here.
            Errors += 1 + static_cast<int>(std::count(errors.begin(), errors.end(), ','));
        }
        // Call it after the timing loop. The counter is written even when it is 0, while an error
        // also marks the case as failed and sets the flag that main turns into the exit status.
        void Report(benchmark::State& state) const
        {
            state.counters["glErrors"] = Errors;
            if (Errors > 0)
            {
                glErrorsSeen = true;
                state.SkipWithError((std::to_string(Errors) + " GL errors, first: " + First).c_str());
            }
        }
    };

    // The bare loop has no renderer to ask; same format as Renderer::TakeGlErrors, in hex.
    std::string DrainGlErrors()
    {
        std::string text;
        // Each glGetError call returns one flag and clears it, so the loop runs until none is
        // left. A leftover flag would be charged to the next frame.
        for (GLenum code = glGetError(); code != GL_NO_ERROR; code = glGetError())
        {
            char name[16];
            std::snprintf(name, sizeof(name), "0x%04x", code);
            // The comma in the separator is what ErrorCount::Take counts.
            text += (text.empty() ? "" : ", ") + std::string(name);
        }
        return text;
    }

    // Creates the GL context for a case, or marks the case as skipped and returns false, after
    // which the caller must return without touching GL. The caller owns the context.
    bool MakeContext(benchmark::State& state, std::unique_ptr<OffscreenContext>& context)
    {
        const char* threads = std::getenv("LP_NUM_THREADS");
        // An unset variable reads as 0, matching the argument 0 for Mesa's default. A mismatch
        // would report numbers under the wrong thread count.
        if ((threads != nullptr ? std::atoi(threads) : 0) != state.range(0))
        {
            state.SkipWithError("run in the wrong process for its LP_NUM_THREADS");
            return false;
        }
        std::string error;
        context = OffscreenContext::Create(&error);
        if (!context)
        {
            state.SkipWithError(error.c_str());
            return false;
        }
        return true;
    }

    // The game's two graphics profiles: high as designed; low without shadows, at 0.75 render
    // scale and with the coarser stand-ins for round meshes.
    void RenderOurs(benchmark::State& state, bool lowProfile)
    {
        // Declared outside the inner block so that the scene and renderer, which are destroyed at
        // the end of that block, go while the context still exists.
        std::unique_ptr<OffscreenContext> context;
        if (!MakeContext(state, context))
            return;
        {
            Stress scene;
            if (lowProfile)
            {
                // These override what the Stress constructor has just set, so they must follow it
                // and precede the first Render.
                RenderSettings::Of(scene.world).Shadows = false;
                RenderSettings::Of(scene.world).Detail = MeshDetail::Low;
                if (Camera* camera = Camera::Main(scene.world))
                    camera->RenderScale = 0.75f;
            }
            Renderer renderer;
            std::string error;
            if (!renderer.InitializeGraphics(&error))
            {
                state.SkipWithError(error.c_str());
                return;
            }
            renderer.SetOffscreen(true);
            ErrorCount errors;
            float t = 0.0f;
            // Five untimed frames let first-use work, such as driver shader compilation, happen
            // before the clock starts. Their GL errors still count.
            for (int i = 0; i < 5; ++i)
            {
                renderer.Render(scene.world, Width, Height);
                errors.Take(renderer.TakeGlErrors());
            }
            // Waits for the warm-up frames to finish, or the first timed iteration would pay for
            // them.
            glFinish();
            for (auto _ : state)
            {
                // Animation time advances a fixed 1/60 s per iteration and not by the clock, so
                // the sequence of poses does not depend on the speed being measured.
                t += 1.0f / 60.0f;
                scene.Animate(t);
                renderer.Render(scene.world, Width, Height);
                // Blocks until the frame is fully drawn. Without it the loop would time the
                // submission of commands and not the rendering.
                glFinish();
                errors.Take(renderer.TakeGlErrors());
            }
            // A rate counter is divided by the elapsed time: 300 iterations in 2 s report 150.
            state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            // The statistics are read once after the loop, so these are not sums over the
            // iterations.
            state.counters["triangles"] = renderer.Stats().Triangles;
            state.counters["shadowTris"] = renderer.Stats().ShadowTriangles;
            state.counters["drawCalls"] = renderer.Stats().DrawCalls;
            errors.Report(state);
        }
    }

    // The same instanced batches, already flattened, drawn with raw GL: the floor for our overhead.
    void Ours(benchmark::State& state) { RenderOurs(state, false); }
    void OursLowProfile(benchmark::State& state) { RenderOurs(state, true); }

    // Lets the renderer prepare the scene once, then replays the resulting batches with plain GL
    // calls. The loop neither animates nor prepares nor uploads anything, so its gap to Ours
    // includes all of that work.
    void BareLoop(benchmark::State& state)
    {
        std::unique_ptr<OffscreenContext> context;
        if (!MakeContext(state, context))
            return;
        {
            Stress scene;
            Renderer renderer;
            std::string error;
            renderer.InitializeGraphics(&error);
            renderer.Prepare(scene.world, Width, Height);
            // A reference into the renderer, so the renderer must stay alive, and must not prepare
            // another frame, while the loop reads its batches.
            const RenderFrame& frame = renderer.LastFrame();
            const CameraView& view = frame.Views.at(0);
            auto device = GlDevice::Create(&error);
            // The variant our renderer picks for this scene: shadows received, linear fog, no texture.
            ShaderVariant variant;
            variant.Shadows = true;
            variant.Fog = static_cast<int>(FogMode::Linear);
            GLuint lit = device->ProgramOf(*Shader::Lit(), variant);
            GLuint depth = device->ShadowProgram();
            GLuint instances = device->InstanceBuffer();
            glBindBuffer(GL_ARRAY_BUFFER, instances);
            // Instances are uploaded once for all batches; draw finds each batch's part by its
            // byte offset.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(frame.Instances.size() * sizeof(InstanceData)), frame.Instances.data(),
                         GL_STATIC_DRAW);
            GLuint fbo, color, depthRb, shadowFbo, shadowTex;
            glGenFramebuffers(1, &fbo);
            glGenTextures(1, &color);
            glBindTexture(GL_TEXTURE_2D, color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width, Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glGenRenderbuffers(1, &depthRb);
            glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Width, Height);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
            int res = frame.Settings.ShadowResolution;
            glGenFramebuffers(1, &shadowFbo);
            glGenTextures(1, &shadowTex);
            glBindTexture(GL_TEXTURE_2D, shadowTex);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, res, res, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
            // Only mip level 0 exists, and the default minifying filter expects a full mip chain,
            // without which the texture would be incomplete.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Sampling through a shadow sampler now yields the result of a depth comparison
            // instead of the stored depth.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
            GLenum none = GL_NONE;
            // This framebuffer has a depth attachment and no colour, so colour output is turned
            // off. The setting belongs to the bound framebuffer, so it must come while shadowFbo
            // is bound.
            glDrawBuffers(1, &none);
            // Draws a contiguous run of batches, one instanced call each, with whatever program
            // and framebuffer are bound; both passes share it.
            auto draw = [&](const Range<DrawBatch>& range)
            {
                for (uint32_t i = 0; i < range.Count; ++i)
                {
                    const DrawBatch& b = frame.Batches[range.First + i];
                    int count = 0;
                    glBindVertexArray(device->VertexArrayOf(*b.MeshData, &count));
                    // glVertexAttribPointer records the buffer bound at the time of the call, so
                    // the instance buffer must be bound before the pointers are set.
                    glBindBuffer(GL_ARRAY_BUFFER, instances);
                    size_t base = b.FirstInstance * sizeof(InstanceData);
                    // Attributes 4 to 8 read five consecutive vec4s, 16 bytes apart, from the
                    // start of InstanceData. The pointers are moved to the batch's first instance
                    // for every draw, so a change to that struct's layout must be repeated here.
                    for (GLuint c = 0; c < 5; ++c)
                        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<void*>(base + c * 16));
                    glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(b.InstanceCount));
                }
            };
            const RenderSettings& rs = frame.Settings;
            // Uniform calls write to the program in use and the values stay with it, so setting
            // them once before the loop is enough. A name that the program lacks gives location
            // -1, which GL ignores without an error.
            glUseProgram(lit);
            auto loc = [&](const char* n) { return glGetUniformLocation(lit, n); };
            glUniformMatrix4fv(loc("u_ViewProjection"), 1, GL_FALSE, glm::value_ptr(view.ViewProjection));
            glUniformMatrix4fv(loc("u_ShadowMatrix"), 1, GL_FALSE, glm::value_ptr(view.ShadowMatrix));
            glUniform3fv(loc("u_CameraPosition"), 1, glm::value_ptr(view.Position));
            glUniform3fv(loc("u_SunDirection"), 1, glm::value_ptr(frame.SunDirection));
            glUniform3fv(loc("u_SunColor"), 1, glm::value_ptr(frame.SunColor));
            glUniform3f(loc("u_AmbientSky"), rs.AmbientSky.r, rs.AmbientSky.g, rs.AmbientSky.b);
            glUniform3f(loc("u_AmbientGround"), rs.AmbientGround.r, rs.AmbientGround.g, rs.AmbientGround.b);
            glUniform4f(loc("u_ShadowColor"), rs.ShadowColor.r, rs.ShadowColor.g, rs.ShadowColor.b, 1);
            // The size of one shadow map texel in texture coordinates, 1/1024 for a 1024 map.
            glUniform2f(loc("u_ShadowTexel"), 1.0f / res, 1.0f / res);
            glUniform1i(loc("u_ShadowsOn"), 1);
            // Must match the GL_TEXTURE2 unit to which the loop binds the shadow map.
            glUniform1i(loc("u_ShadowMap"), 2);
            glUniform1i(loc("u_FogMode"), 1);
            glUniform3f(loc("u_FogParams"), rs.FogStart, rs.FogEnd, rs.FogDensity);
            glUniform4f(loc("_Color"), 1, 1, 1, 1);
            glUseProgram(depth);
            glUniformMatrix4fv(glGetUniformLocation(depth, "u_ViewProjection"), 1, GL_FALSE, glm::value_ptr(view.ShadowViewProjection));
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
            // Front faces wind clockwise, the opposite of GL's default; with culling on, the
            // default would drop the visible sides.
            glFrontFace(GL_CW);
            ErrorCount errors;
            // Collects errors raised by the setup, so they are counted but not taken for the first
            // frame's.
            errors.Take(DrainGlErrors());
            for (auto _ : state)
            {
                // The shadow pass comes first because the lit pass samples the depth it writes.
                glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
                glViewport(0, 0, res, res);
                glClear(GL_DEPTH_BUFFER_BIT);
                glEnable(GL_POLYGON_OFFSET_FILL);
                // Pushes caster depths slightly away from the light, more on steep slopes, so lit
                // surfaces do not shadow themselves. It is switched off again before the lit pass.
                glPolygonOffset(1.5f, 3.0f);
                glUseProgram(depth);
                draw(view.ShadowCasters);
                glDisable(GL_POLYGON_OFFSET_FILL);
                glBindFramebuffer(GL_FRAMEBUFFER, fbo);
                glViewport(0, 0, Width, Height);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                glActiveTexture(GL_TEXTURE2);
                glBindTexture(GL_TEXTURE_2D, shadowTex);
                glUseProgram(lit);
                draw(view.Opaque);
                glFinish();
                errors.Take(DrainGlErrors());
            }
            state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
            errors.Report(state);
            glDeleteFramebuffers(1, &fbo);
            glDeleteFramebuffers(1, &shadowFbo);
            glDeleteTextures(1, &color);
            glDeleteTextures(1, &shadowTex);
            glDeleteRenderbuffers(1, &depthRb);
            device.reset();
        }
    }
}

// The argument is LP_NUM_THREADS (0 = Mesa's default); names read e.g. "Ours/2".
int main(int argc, char** argv)
{
    int failed = 0;
    for (int threads : {0, 2})
    {
        // Text still buffered at the fork would be copied into the child and printed twice.
        std::fflush(stdout);
        pid_t child = fork();
        if (child < 0)
        {
            std::perror("fork");
            return 1;
        }
        if (child == 0)
        {
            // The variable must be set before the child first creates a context. The parent makes
            // none, so each child starts with Mesa uninitialised.
            if (threads > 0)
                setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
            else
                unsetenv("LP_NUM_THREADS");
            // Registering after the fork gives each child just the cases for its own thread count.
            // Real time is used because the drawing may run on Mesa's worker threads, which the
            // calling thread's CPU time would miss.
            for (auto [name, run] : {std::pair{"Ours", &Ours}, {"OursLowProfile", &OursLowProfile}, {"BareLoop", &BareLoop}})
                benchmark::RegisterBenchmark(name, run)->Arg(threads)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
            // Initialize removes the flags it recognises from argc and argv. That happens in the
            // child's copy, so the next child still sees the full command line.
            benchmark::Initialize(&argc, argv);
            if (benchmark::ReportUnrecognizedArguments(argc, argv))
                _exit(1);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            std::fflush(stdout);
            std::fflush(stderr);
            // _exit skips exit handlers and does not flush stdio, hence the flushes just above.
            _exit(glErrorsSeen ? 2 : 0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child killed by a signal has no exit status and counts as failed too. The remaining
        // settings still run.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            failed = 1;
    }
    return failed;
}
