/*
 * Owns the renderer and, for runs without a window, its context, and draws the world with the UI
 * on top. One of the two Start methods has to succeed before Draw has an effect; until then Draw
 * returns at once and SaveScreenshot fails. Stop and the destructor both drop the renderer before
 * the context.
 */
#include "app/FramePresenter.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/UiOverlay.h"
#include "engine/render/gl/OffscreenContext.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiBatcher.h"

// Draw passes the vertices on through a cast to const float*, so a change to UiVertex has to be
// matched where the overlay is read.
static_assert(sizeof(Engine::UiVertex) == 9 * sizeof(float), "the overlay reads UI vertices as nine floats");

FramePresenter::FramePresenter() : batcher(std::make_unique<Engine::UiBatcher>()) {}

FramePresenter::~FramePresenter()
{
    // GL objects go while their context is still alive.
    renderer.reset();
    offscreen.reset();
}

bool FramePresenter::StartOnCurrentContext(std::string* error)
{
    // Held locally until it is initialised, so a failure leaves Started() false.
    auto candidate = std::make_unique<Engine::Renderer>();
    if (!candidate->InitializeGraphics(error))
        return false;
    renderer = std::move(candidate);
    return true;
}

bool FramePresenter::StartOffscreen(std::string* error)
{
    offscreen = Engine::OffscreenContext::Create(error);
    if (!offscreen || !offscreen->MakeCurrent())
    {
        offscreen.reset();
        return false;
    }
    if (!StartOnCurrentContext(error))
    {
        // The renderer that failed is already destroyed at this point, while its context was still
        // alive.
        offscreen.reset();
        return false;
    }
    renderer->SetOffscreen(true);
    return true;
}

bool FramePresenter::Started() const { return renderer != nullptr; }

void FramePresenter::Stop()
{
    renderer.reset();
    offscreen.reset();
}

std::string FramePresenter::GraphicsName() const { return renderer ? renderer->GraphicsName() : std::string("none"); }

std::string FramePresenter::TakeErrors() { return renderer ? renderer->TakeGlErrors() : std::string(); }

void FramePresenter::Draw(Engine::World& world, int width, int height)
{
    if (!renderer)
        return;
    renderer->Render(world, width, height);
    batcher->Build(world);
    Engine::UiOverlay overlay;
    // The overlay only borrows these pointers, so the batcher, atlas and font must stay unchanged
    // until DrawOverlay returns. VertexCount counts whole vertices, not floats.
    overlay.Vertices = reinterpret_cast<const float*>(batcher->Vertices().data());
    overlay.VertexCount = batcher->Vertices().size();
    overlay.Indices = batcher->Indices().data();
    overlay.IndexCount = batcher->Indices().size();
    if (auto* atlas = world.GetService<Engine::SpriteAtlas>())
    {
        overlay.Sprites = atlas->Pixels().data();
        overlay.SpritesWidth = atlas->Size().x;
        overlay.SpritesHeight = atlas->Size().y;
        overlay.SpritesVersion = 1;
    }
    // Without this service or a default font, the glyph fields keep their defaults and the overlay
    // is drawn all the same.
    if (auto* fonts = world.GetService<Engine::FontLibrary>())
        if (Engine::Font* font = fonts->Default())
        {
            overlay.Glyphs = font->Atlas().data();
            overlay.GlyphsSize = Engine::Font::AtlasSize;
            overlay.GlyphsVersion = font->AtlasVersion();
        }
    renderer->DrawOverlay(overlay, width, height);
}

bool FramePresenter::SaveScreenshot(const std::string& path, std::string* error) const
{
    if (!renderer)
    {
        if (error)
            *error = "nothing was drawn (no graphics)";
        return false;
    }
    return renderer->SavePng(path, error);
}
