#include "engine/platform/WebPage.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine
{
    namespace
    {
        struct PageHooks
        {
            std::function<bool()> frame;
            std::function<void()> done;
            std::function<void()> hidden;
            std::function<std::string()> state;
            std::string lastState;  // kept alive for the caller of the exported hook
        };

        PageHooks& Hooks()
        {
            static PageHooks hooks;
            return hooks;
        }

#ifdef __EMSCRIPTEN__
        void BrowserFrame()
        {
            PageHooks& hooks = Hooks();
            if (hooks.frame && hooks.frame())
                return;
            emscripten_cancel_main_loop();
            hooks.frame = nullptr;
            if (hooks.done)
                hooks.done();
        }
#endif
    }

    void WebPage::RunMainLoop(std::function<bool()> frame, std::function<void()> done)
    {
#ifdef __EMSCRIPTEN__
        Hooks().frame = std::move(frame);
        Hooks().done = std::move(done);
        // 0: the browser's own frame rate (requestAnimationFrame); true: never return here, so
        // the caller's stack, which the loop reads, stays as it is.
        emscripten_set_main_loop(&BrowserFrame, 0, true);
#else
        while (frame())
        {
        }
        done();
#endif
    }

    void WebPage::OnHidden(std::function<void()> hidden) { Hooks().hidden = std::move(hidden); }

    void WebPage::PageHidden()
    {
        if (Hooks().hidden)
            Hooks().hidden();
    }

    void WebPage::FlushStorage()
    {
#ifdef __EMSCRIPTEN__
        EM_ASM({
            if (Module.brainsqueezeFlush)
                Module.brainsqueezeFlush();
        });
#endif
    }

    bool WebPage::StorageAvailable()
    {
#ifdef __EMSCRIPTEN__
        return EM_ASM_INT({ return Module.brainsqueezeStorageOk ? 1 : 0; }) != 0;
#else
        return true;
#endif
    }

    glm::vec4 WebPage::SafeAreaInsets()
    {
#ifdef __EMSCRIPTEN__
        auto side = [](int which)
        { return static_cast<float>(EM_ASM_DOUBLE({ return Module.brainsqueezeSafeArea ? Module.brainsqueezeSafeArea($0) : 0; }, which)); };
        return {side(0), side(1), side(2), side(3)};
#else
        return glm::vec4(0.0f);
#endif
    }

    void WebPage::SetStateProvider(std::function<std::string()> provider) { Hooks().state = std::move(provider); }

    std::string WebPage::State() { return Hooks().state ? Hooks().state() : std::string("null"); }
}

#ifdef __EMSCRIPTEN__
// Called by the page (tools/web/pre.js).
extern "C"
{
    EMSCRIPTEN_KEEPALIVE const char* brainsqueeze_state()
    {
        Engine::PageHooks& hooks = Engine::Hooks();
        hooks.lastState = Engine::WebPage::State();
        return hooks.lastState.c_str();
    }

    EMSCRIPTEN_KEEPALIVE void brainsqueeze_page_hidden() { Engine::WebPage::PageHidden(); }
}
#endif
