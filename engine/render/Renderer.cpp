/*
 * Turns a world's enabled render components into a flat RenderFrame and hands it to the GL device
 * when there is one. Prepare resets the frame, copies settings and sun, then runs PrepareView for
 * each active camera in depth order. PrepareView fits the shadow volume, culls mesh renderers into
 * the opaque, transparent and caster lists, and has AppendBatches and AppendDynamic write them
 * out. The views share the frame's arrays and own index ranges in them, so a range has to be
 * filled completely before the next one starts. The item lists are scratch storage reused from
 * view to view.
 */
#include "engine/render/Renderer.h"
#include "engine/render/UiOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlDevice.h"

#include <glm/gtc/matrix_transform.hpp>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace Engine
{
    size_t RenderFrame::DrawCallCount() const
    {
        size_t count = 0;
        for (const auto& view : Views)
            count += view.Opaque.Count + view.Transparent.Count + view.Dynamic.Count + (view.HasShadows ? view.ShadowCasters.Count : 0);
        return count;
    }

    // Both are defined here because destroying the unique_ptr needs the complete GlDevice type,
    // which the header only forward declares.
    Renderer::Renderer() = default;
    Renderer::~Renderer() = default;

    bool Renderer::InitializeGraphics(std::string* error)
    {
        // On failure device is null and the renderer stays headless. Calling this again replaces
        // the device, so a failed second call also drops one that worked.
        device = GlDevice::Create(error);
        return device != nullptr;
    }

    std::string Renderer::GraphicsName() const { return device ? device->RendererName() : "headless"; }
    std::string Renderer::TakeGlErrors() { return device ? device->TakeErrors() : std::string(); }

    bool Renderer::Render(World& world, int width, int height)
    {
        // Runs before the device check so that headless callers still get fresh draw lists and
        // stats, even though the result is false.
        Prepare(world, width, height);
        if (!device || frame.Views.empty())
            return false;
        device->Execute(frame, offscreen);
        return true;
    }

    void Renderer::DrawOverlay(const UiOverlay& overlay, int width, int height)
    {
        if (device)
            device->DrawOverlay(overlay, std::max(width, 1), std::max(height, 1), offscreen);
    }

    void Renderer::Prepare(World& world, int width, int height)
    {
        frame.Clear();
        stats = RenderStats{};
        // At least one pixel each way, so the aspect ratio below never divides by zero for a
        // minimised window.
        frame.Width = std::max(width, 1);
        frame.Height = std::max(height, 1);
        // A copy: switching Shadows off below affects this frame and leaves the world's own
        // settings alone.
        frame.Settings = RenderSettings::Of(world);
        frame.Time = static_cast<float>(world.GetTime().TimeSinceStart());
        RenderRegistry& registry = RenderRegistry::Of(world);
        // Cleared once for all cameras, before any view is prepared. PrepareView only ever sets
        // the flag to true, so a renderer counts as visible when at least one camera sees it.
        for (MeshRenderer* renderer : registry.MeshRenderers)
            renderer->SetVisibleThisFrame(false);

        if (Light* sun = Light::Sun(world))
        {
            frame.HasSun = true;
            frame.SunDirection = sun->TowardsLight();
            frame.SunColor = glm::vec3(sun->LightColor.r, sun->LightColor.g, sun->LightColor.b) * std::max(sun->Intensity, 0.0f);
            if (!sun->Shadows)
                frame.Settings.Shadows = false;
        }
        else
        {
            // Without a sun there is no direction to fit a shadow map to. SunDirection and
            // SunColor keep their former values, so readers have to check HasSun first.
            frame.Settings.Shadows = false;
        }

        cameras.clear();
        for (Camera* camera : registry.Cameras)
            if (camera->IsActiveAndEnabled())
                cameras.push_back(camera);
        // Lower depth is prepared first, and stable sorting keeps cameras of equal depth in
        // registry order.
        std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth < b->Depth; });
        float aspect = static_cast<float>(frame.Width) / static_cast<float>(frame.Height);
        for (Camera* camera : cameras)
            PrepareView(world, *camera, aspect);
        stats.DrawCalls = static_cast<int>(frame.DrawCallCount());
    }

    void Renderer::PrepareView(World& world, Camera& camera, float aspect)
    {
        // This reference stays valid because nothing adds to Views until the next camera's call.
        CameraView& view = frame.Views.emplace_back();
        view.View = camera.ViewMatrix();
        view.Projection = camera.ProjectionMatrix(aspect);
        view.ViewProjection = view.Projection * view.View;
        view.Position = camera.GetTransform().Position();
        view.Background = camera.BackgroundColor;
        view.DrawSky = !camera.ClearToColor && frame.Settings.Skybox != SkyboxMode::None;
        view.PostProcessing = camera.PostProcessing;
        view.Post = camera.Post;
        view.RenderScale = std::clamp(camera.RenderScale, 0.1f, 1.0f);
        view.HasShadows = frame.Settings.Shadows;
        // A placeholder when shadows are off: the caster test below checks HasShadows before it
        // uses the frustum built from this.
        glm::mat4 casterVolume(1.0f);
        if (view.HasShadows)
            casterVolume = FitShadow(view, camera, aspect);

        Frustum frustum(view.ViewProjection);
        Frustum shadowFrustum(casterVolume);
        bool lowDetail = frame.Settings.Detail == MeshDetail::Low;
        opaque.clear();
        transparent.clear();
        casters.clear();
        for (MeshRenderer* renderer : RenderRegistry::Of(world).MeshRenderers)
        {
            const Mesh* mesh = renderer->GetMesh().get();
            const Material* material = renderer->SharedMaterial().get();
            if (mesh == nullptr || material == nullptr || !renderer->IsActiveAndEnabled() || mesh->TriangleCount() == 0)
                continue;
            // Layer n is drawn when bit n of the camera's mask is set: layer 3 tests the value 8.
            // Renderers skipped here or above cast no shadow in this view and are not counted as
            // culled.
            if ((camera.CullingMask & (1 << renderer->GetGameObject().Layer())) == 0)
                continue;
            const glm::mat4& model = renderer->GetTransform().LocalToWorldMatrix();
            Bounds bounds = mesh->GetBounds().Transformed(model);
            if (lowDetail && mesh->LowDetail && mesh->LowDetail->TriangleCount() > 0)
                mesh = mesh->LowDetail.get();  // culled by the full mesh's bounds, which hold it
            const Color& tint = renderer->Tint;
            // Tested before the camera frustum, since an object out of view can still throw a
            // shadow into it. Material, distances and shadow flag are the same for every caster,
            // so copies of one mesh merge whatever they are made of.
            if (view.HasShadows && renderer->CastShadows && !material->Transparent() && shadowFrustum.Intersects(bounds))
                casters.push_back({mesh, nullptr, &model, {}, 0.0f, 0.0f, false});
            if (!frustum.Intersects(bounds))
            {
                ++stats.CulledRenderers;
                continue;
            }
            renderer->SetVisibleThisFrame(true);
            // Counted per view: a renderer seen by two cameras adds two here, and its triangles
            // twice.
            ++stats.VisibleRenderers;
            stats.Triangles += static_cast<int>(mesh->TriangleCount());
            float distance = glm::distance(bounds.Center(), view.Position);
            // The item keeps a pointer to the model matrix, which AppendBatches copies, so the
            // matrix must stay in place until the lists are written out.
            Item item{mesh,
                      material,
                      &model,
                      glm::vec4(tint.r, tint.g, tint.b, tint.a),
                      distance,
                      distance + glm::length(bounds.Extents()),
                      renderer->ReceiveShadows};
            (material->Transparent() ? transparent : opaque).push_back(item);
        }
        for (const Item& caster : casters)
            stats.ShadowTriangles += static_cast<int>(caster.MeshData->TriangleCount());

        AppendBatches(opaque, view.Opaque, false, false);
        AppendBatches(transparent, view.Transparent, false, true);
        AppendBatches(casters, view.ShadowCasters, true, false);
        AppendDynamic(world, view, camera);
    }

    // Sorts the list, then merges neighbours that share mesh, material and shadow flag into
    // instanced batches. Distance order comes first for transparent items: copies A, B, A stay
    // three batches, where the other sort gives A, A, B and two.
    void Renderer::AppendBatches(std::vector<Item>& list, Range<DrawBatch>& range, bool depthOnly, bool sortByDistance)
    {
        if (sortByDistance)
            std::sort(list.begin(), list.end(), [](const Item& a, const Item& b) { return a.Distance > b.Distance; });
        else
            std::sort(list.begin(), list.end(),
                      [](const Item& a, const Item& b)
                      {
                          // Pointer order means nothing in itself; it only brings equal items next
                          // to each other.
                          if (a.MaterialData != b.MaterialData)
                              return a.MaterialData < b.MaterialData;
                          if (a.MeshData != b.MeshData)
                              return a.MeshData < b.MeshData;
                          if (a.ReceiveShadows != b.ReceiveShadows)
                              return a.ReceiveShadows < b.ReceiveShadows;
                          return a.Distance < b.Distance;  // near copies first within a batch
                      });
        range.First = static_cast<uint32_t>(frame.Batches.size());
        for (const Item& item : list)
        {
            // Null until this range has a batch of its own, so a copy never joins the last batch
            // of another list or view.
            DrawBatch* last = frame.Batches.size() > range.First ? &frame.Batches.back() : nullptr;
            if (last == nullptr || last->MeshData != item.MeshData || last->MaterialData != item.MaterialData ||
                last->ReceiveShadows != item.ReceiveShadows)
            {
                DrawBatch batch;
                batch.MeshData = item.MeshData;
                // Depth-only items must already carry a null material, as the casters do. The
                // merge test compares against this stored null, so a real material would start a
                // new batch for every copy.
                batch.MaterialData = depthOnly ? nullptr : item.MaterialData;
                batch.ReceiveShadows = item.ReceiveShadows;
                // The instance pushed below lands at this index and later copies follow it
                // directly. Reordering the batches afterwards is harmless, as each keeps its own
                // start index.
                batch.FirstInstance = static_cast<uint32_t>(frame.Instances.size());
                batch.Distance = sortByDistance ? item.Distance : item.Reach;
                frame.Batches.push_back(batch);
                last = &frame.Batches.back();
            }
            // The copy with the nearest centre need not have the smallest reach: centre 5 with
            // extent 10 reaches 15, centre 8 with extent 1 reaches 9, and the batch keeps 9.
            if (!sortByDistance)
                last->Distance = std::min(last->Distance, item.Reach);
            frame.Instances.push_back({*item.Model, item.Tint});
            ++last->InstanceCount;
        }
        range.Count = static_cast<uint32_t>(frame.Batches.size()) - range.First;
        // Opaque batches go near to far by the far edge of their nearest copy, so what covers
        // a pixel tends to be drawn before what it hides (a big ground last), and the depth
        // test rejects hidden pixels before they are shaded.
        if (!sortByDistance && !depthOnly)
            std::stable_sort(frame.Batches.begin() + range.First, frame.Batches.end(),
                             [](const DrawBatch& a, const DrawBatch& b) { return a.Distance < b.Distance; });
    }

    // Needs view.View and the frame's sun direction to be set already. The slice ends at
    // ShadowDistance, but at least one unit past the near plane and never beyond FarClip.
    glm::mat4 Renderer::FitShadow(CameraView& view, const Camera& camera, float aspect)
    {
        // A sphere round the near part of the view frustum: its size does not change as the
        // camera turns, so shadow texels stay put and edges do not crawl.
        float farDistance = std::min(camera.FarClip, std::max(frame.Settings.ShadowDistance, camera.NearClip + 1.0f));
        glm::mat4 sliceProjection;
        if (camera.Orthographic)
            sliceProjection = glm::ortho(-camera.OrthographicSize * aspect, camera.OrthographicSize * aspect, -camera.OrthographicSize,
                                         camera.OrthographicSize, camera.NearClip, farDistance);
        else
            sliceProjection = glm::perspective(glm::radians(camera.FieldOfView), aspect, std::max(camera.NearClip, 0.01f), farDistance);
        glm::mat4 inverse = glm::inverse(sliceProjection * view.View);
        glm::vec3 corners[8];
        glm::vec3 center(0.0f);
        for (int i = 0; i < 8; ++i)
        {
            // The three low bits of i choose the signs of x, y and z, so i = 5 is the clip-space
            // corner (1, -1, 1). Dividing by w brings it back to world space.
            glm::vec4 p = inverse * glm::vec4((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
            corners[i] = glm::vec3(p) / p.w;
            center += corners[i] / 8.0f;
        }
        float radius = 0.0f;
        for (const auto& c : corners)
            radius = std::max(radius, glm::distance(c, center));
        // Rounding up hides tiny float differences between frames, which would otherwise change
        // the texel size and undo the snapping below.
        radius = std::ceil(radius);

        glm::vec3 towards = frame.SunDirection;
        // lookAt breaks down when up is parallel to the view direction, so a nearly vertical sun
        // uses Z instead.
        glm::vec3 up = std::abs(towards.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        glm::mat4 lookAt = glm::lookAt(glm::vec3(0.0f), -towards, up);
        // Snap the centre to whole texels in light space.
        float texel = 2.0f * radius / static_cast<float>(std::max(frame.Settings.ShadowResolution, 16));
        // With radius 40 and a 1024 map a texel is 80 / 1024 = 0.078125 units, so an x of 1.0
        // snaps down to 12 texels, 0.9375. Depth is left unsnapped, as it does not move texels
        // sideways.
        glm::vec3 lightCenter = glm::vec3(lookAt * glm::vec4(center, 1.0f));
        lightCenter.x = std::floor(lightCenter.x / texel) * texel;
        lightCenter.y = std::floor(lightCenter.y / texel) * texel;
        center = glm::vec3(glm::inverse(lookAt) * glm::vec4(lightCenter, 1.0f));

        const float backOff = 60.0f;  // casters behind the slice, towards the sun, still cast
        glm::vec3 eye = center + towards * (radius + backOff);
        // Mirrored like the camera views, so front faces wind the same way in every pass.
        glm::mat4 lightView = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)) * glm::lookAt(eye, center, up);
        // For a unit sun direction and radius 40 the eye is 100 units from the centre. The sphere
        // then spans depths 60 to 140, and the far plane is 2 * 40 + 60 = 140.
        glm::mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.1f, 2.0f * radius + backOff);
        view.ShadowViewProjection = lightProjection * lightView;
        // Maps clip space to texture space: -1 becomes -0.5 + 0.5 = 0, and 1 becomes 1.
        glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
        view.ShadowMatrix = bias * view.ShadowViewProjection;

        // Only casters over the slice as the sun sees it, and nearer the sun than its far end,
        // can shade what the camera shows: a box round the slice's corners in light space.
        // Much tighter than the map's square for a narrow portrait view.
        glm::vec3 low(1e30f), high(-1e30f);
        for (const auto& c : corners)
        {
            glm::vec3 p = glm::vec3(lightView * glm::vec4(c, 1.0f));
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
        // Keeps the box inside the square the map covers; depth is left unlimited here.
        low = glm::max(low, glm::vec3(-radius, -radius, -1e30f));
        high = glm::min(high, glm::vec3(radius, radius, 1e30f));
        // The light looks down negative z, so the farthest corner has the lowest z: -140 gives a
        // far plane at 140. The 0.2 floor keeps far beyond near.
        return glm::ortho(low.x, high.x, low.y, high.y, 0.1f, std::max(-low.z, 0.2f)) * lightView;
    }

    // Builds vertices anew for each view, because they are made from this camera's position or
    // axes. Draws keep the order lines, sprites, particles, with no sorting by distance here.
    void Renderer::AppendDynamic(World& world, CameraView& view, const Camera& camera)
    {
        RenderRegistry& registry = RenderRegistry::Of(world);
        glm::vec3 right = camera.GetTransform().Right(), up = camera.GetTransform().Up();
        view.Dynamic.First = static_cast<uint32_t>(frame.DynamicDraws.size());
        // Call it straight after appending, with the vertex count from before. Without a material
        // the new vertices are cut off again, which keeps the array free of undrawn gaps. Six
        // vertices at 0 and twelve at 6 with one material become a single draw of eighteen, since
        // 0 + 6 equals the new start.
        auto add = [&](const Material* material, size_t first)
        {
            auto count = static_cast<uint32_t>(frame.Vertices.size() - first);
            if (count == 0 || material == nullptr)
            {
                frame.Vertices.resize(first);
                return;
            }
            // Neighbours with one material share a draw call.
            if (frame.DynamicDraws.size() > view.Dynamic.First && frame.DynamicDraws.back().MaterialData == material &&
                frame.DynamicDraws.back().FirstVertex + frame.DynamicDraws.back().VertexCount == first)
                frame.DynamicDraws.back().VertexCount += count;
            else
                frame.DynamicDraws.push_back({material, static_cast<uint32_t>(first), count});
        };
        auto visible = [&](const Component& c)
        { return c.IsActiveAndEnabled() && (camera.CullingMask & (1 << c.GetGameObject().Layer())) != 0; };
        for (LineRenderer* line : registry.Lines)
            if (visible(*line))
            {
                size_t first = frame.Vertices.size();
                line->AppendVertices(frame.Vertices, view.Position);
                add(line->SharedMaterial().get(), first);
            }
        for (SpriteRenderer* sprite : registry.Sprites)
            if (visible(*sprite))
            {
                size_t first = frame.Vertices.size();
                sprite->AppendVertices(frame.Vertices, right, up);
                add(sprite->SharedMaterial().get(), first);
            }
        for (ParticleSystem* particles : registry.Particles)
            if (visible(*particles))
            {
                size_t first = frame.Vertices.size();
                particles->AppendVertices(frame.Vertices, right, up);
                add(particles->SharedMaterial().get(), first);
            }
        view.Dynamic.Count = static_cast<uint32_t>(frame.DynamicDraws.size()) - view.Dynamic.First;
        for (uint32_t i = 0; i < view.Dynamic.Count; ++i)
            stats.Triangles += static_cast<int>(frame.DynamicDraws[view.Dynamic.First + i].VertexCount / 3);
    }

    bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const
    {
        // Headless, this returns false and leaves the outputs untouched.
        return device != nullptr && device->ReadPixels(rgba, width, height);
    }

    bool Renderer::SavePng(const std::string& path, std::string* error) const
    {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        if (!ReadPixels(pixels, width, height))
        {
            if (error)
                *error = "nothing rendered to save (no graphics or no frame yet)";
            return false;
        }
        // Four channels in tightly packed rows, hence the stride of width * 4. A result of 0 means
        // failure, for instance when the target folder does not exist.
        if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0)
        {
            if (error)
                *error = "cannot write '" + path + "'";
            return false;
        }
        return true;
    }
}
