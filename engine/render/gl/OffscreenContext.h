#pragma once

#include <memory>
#include <string>

namespace Engine
{
    // A GL 3.3 core context with no window and no display server (EGL, Mesa's surfaceless
    // platform, falling back to the default display). Draw into framebuffer objects.
    class OffscreenContext
    {
    public:
        // Null with *error saying why when no context can be made here.
        static std::unique_ptr<OffscreenContext> Create(std::string* error);
        ~OffscreenContext();
        OffscreenContext(const OffscreenContext&) = delete;
        OffscreenContext& operator=(const OffscreenContext&) = delete;

        bool MakeCurrent();

    private:
        OffscreenContext() = default;
        void* display = nullptr;
        void* context = nullptr;
        void* surface = nullptr;
    };
}
