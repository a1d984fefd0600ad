#pragma once

#include <memory>
#include <string>

namespace Engine
{
    class OffscreenContext;
    class Renderer;
    class UiBatcher;
    class World;
}

// Draws each frame of the world and its UI with the renderer, into a window's context or an
// offscreen one, and writes screenshots.
class FramePresenter
{
public:
    FramePresenter();
    ~FramePresenter();

    // Starts on the GL context current now (a window's). False with a message otherwise.
    bool StartOnCurrentContext(std::string* error);
    // Makes an offscreen context (no display needed) and starts on it.
    bool StartOffscreen(std::string* error);
    bool Started() const;
    // Lets go of every GL object (call while the context is still current).
    void Stop();

    void Draw(Engine::World& world, int width, int height);
    bool SaveScreenshot(const std::string& path, std::string* error) const;
    std::string GraphicsName() const;
    // GL errors since the last call (empty when none).
    std::string TakeErrors();

private:
    std::unique_ptr<Engine::OffscreenContext> offscreen;
    std::unique_ptr<Engine::Renderer> renderer;
    std::unique_ptr<Engine::UiBatcher> batcher;
};
