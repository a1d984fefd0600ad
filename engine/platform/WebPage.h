#pragma once

#include <functional>
#include <string>

#include <glm/vec4.hpp>

namespace Engine
{
    // The browser page the web build runs in: the browser's frame callback drives the game, the
    // page being hidden pauses and saves it, saves are flushed to the page's persistent storage,
    // and tests read the game's state through a hook. Does nothing on the desktop.
    class WebPage
    {
    public:
        // Calls frame once per browser frame until it returns false, then done once. Returns at
        // once in the browser (the caller's stack stays, the browser owns the loop from then on);
        // on the desktop it loops and returns after done.
        static void RunMainLoop(std::function<bool()> frame, std::function<void()> done);
        // Called from the page's visibility and unload events themselves: while a page is hidden the
        // browser runs no frames, so waiting for the next one would be too late.
        static void OnHidden(std::function<void()> hidden);
        // Copies the save folder to the browser's storage; a flush asked for while one runs follows it.
        static void FlushStorage();
        // False when the browser refused its persistent storage (private mode): play goes on, unsaved.
        static bool StorageAvailable();
        // The page's safe area (notch, home bar) as fractions of its size: top, bottom, left, right.
        static glm::vec4 SafeAreaInsets();
        // What the test hook returns: a JSON text, as --dump-state writes.
        static void SetStateProvider(std::function<std::string()> provider);
        static std::string State();
        static void PageHidden();
    };
}
