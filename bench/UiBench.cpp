#include "bench/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/IconPainter.h"
#include "engine/ui/IconSet.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiBatcher.h"
#include "tests/support/TreePaths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    // A static HUD of `elements` elements (panels with icons, fills and short labels) and
    // `floating` labels over the level (world-space canvases, as prices and queues are).
    struct Hud
    {
        Engine::World world{1};
        // Not owned: the labels belong to objects in the world above, so these pointers are good
        // only as long as it keeps them.
        std::vector<Engine::Text*> floatingTexts;

        Hud(int elements, int floating)
        {
            world.AddService(std::make_shared<Engine::Input>());
            world.AddService(std::make_shared<Engine::FontLibrary>());
            auto atlas = std::make_shared<Engine::SpriteAtlas>(512, 512);
            Engine::IconSet icons;
            std::string error;
            if (!Engine::IconSet::Load(std::string(TreePaths::AssetDir()) + "/icons.json", icons, error))
                throw std::runtime_error(error);
            Engine::IconPainter::Paint(*atlas, icons);
            world.AddService(atlas);
            world.CreateScene("HUD", "", 0);
            Engine::GameObject* canvasObject = world.CreateGameObject("Canvas");
            canvasObject->AddComponent<Engine::Canvas>();
            canvasObject->AddComponent<Engine::RectTransform>()->Stretch();
            for (int i = 0; i < elements / 3; ++i)
            {
                Engine::GameObject* panel = world.CreateGameObject("Panel");
                panel->GetTransform().SetParent(&canvasObject->GetTransform(), false);
                auto* rect = panel->AddComponent<Engine::RectTransform>();
                rect->AnchorMin = rect->AnchorMax = {static_cast<float>(i % 10) / 10.0f, static_cast<float>(i / 10) / 10.0f};
                rect->SizeDelta = {100, 60};
                panel->AddComponent<Engine::Image>()->Sprite = "panel";
                Engine::GameObject* icon = world.CreateGameObject("Icon");
                icon->GetTransform().SetParent(&panel->GetTransform(), false);
                icon->AddComponent<Engine::RectTransform>()->SizeDelta = {40, 40};
                auto* fill = icon->AddComponent<Engine::Image>();
                fill->Sprite = "coin";
                fill->Type = Engine::ImageType::Filled;
                fill->FillAmount = 0.7f;
                Engine::GameObject* label = world.CreateGameObject("Label");
                label->GetTransform().SetParent(&panel->GetTransform(), false);
                label->AddComponent<Engine::RectTransform>()->SizeDelta = {100, 40};
                label->AddComponent<Engine::Text>()->SetText(std::to_string(i * 10) + "/99");
            }
            if (floating == 0)
                return;
            Engine::GameObject* eye = world.CreateGameObject("Main Camera");
            eye->SetTag("MainCamera");
            eye->AddComponent<Engine::Camera>();
            eye->GetTransform().SetPosition({0.0f, 12.0f, -14.0f});
            eye->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
            for (int i = 0; i < floating; ++i)
            {
                Engine::GameObject* panel = world.CreateGameObject("Price");
                auto* canvas = panel->AddComponent<Engine::Canvas>();
                canvas->Mode = Engine::CanvasMode::WorldSpace;
                canvas->WorldSize = {200.0f, 80.0f};
                panel->AddComponent<Engine::RectTransform>()->Stretch();
                panel->GetTransform().SetPosition({static_cast<float>(i % 8) * 2.0f - 7.0f, 1.5f, static_cast<float>(i / 8) * 2.0f - 4.0f});
                Engine::GameObject* label = world.CreateGameObject("Label");
                label->GetTransform().SetParent(&panel->GetTransform(), false);
                label->AddComponent<Engine::RectTransform>()->Stretch();
                auto* text = label->AddComponent<Engine::Text>();
                text->SetText("<sprite=0>" + std::to_string(25 * (i + 1)));
                floatingTexts.push_back(text);
            }
        }
    };

    // `before` has to be read right before the timed loop and this called right after it, since
    // everything allocated in between is charged to the frames. The divisor is at least 1, so a
    // run without iterations does not divide by zero.
    void ReportAllocations(benchmark::State& state, long before)
    {
        state.counters["allocs/frame"] = static_cast<double>(Bench::Allocations() - before) /
                                         static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    }

    void Batch(benchmark::State& state, Hud& hud)
    {
        Engine::UiBatcher batcher;
        // The same batcher is used for warm-up and timing, because the buffers grown here are its
        // own.
        batcher.Build(hud.world);  // warm-up: glyphs rasterised, buffers sized
        batcher.Build(hud.world);
        const long before = Bench::Allocations();
        for (auto _ : state)
        {
            batcher.Build(hud.world);
            benchmark::DoNotOptimize(batcher.Vertices().data());
        }
        // Comes before the other counters: they live in a map, and adding an entry allocates.
        ReportAllocations(state, before);
        // Both figures describe the last build, which stands for all of them because the HUD does
        // not change.
        state.counters["quads"] = static_cast<double>(batcher.QuadCount());
        state.counters["draws"] = static_cast<double>(batcher.Commands().size());
    }

    // Laid out and batched every frame while nothing changes.
    void BM_HudLayoutAndBatch(benchmark::State& state)
    {
        // First argument is the element count, second the floating labels; the gap between the two
        // registered runs is what 40 labels over the level add.
        Hud hud(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
        Batch(state, hud);
    }
    BENCHMARK(BM_HudLayoutAndBatch)->Args({300, 0})->Args({300, 40})->Unit(benchmark::kMicrosecond);

    // The floating labels count up every frame (a price ticking), so each is laid out again.
    void BM_HudWithChangingLabels(benchmark::State& state)
    {
        Hud hud(300, 40);
        Engine::UiBatcher batcher;
        int tick = 0;
        // Gives every floating label the same new text. It writes to Value directly and keeps the
        // string object, so its capacity carries over from frame to frame.
        auto change = [&]
        {
            ++tick;
            for (Engine::Text* text : hud.floatingTexts)
            {
                // In place, as a label's own buffer would be reused.
                text->Value.assign("<sprite=0>");
                // The number stays within 100 to 999, so the text always has three digits and its
                // length never changes. Digits are appended lowest first: tick 23 gives 123,
                // written as 321. Consecutive ticks always produce different texts.
                for (int n = 100 + tick % 900; n > 0; n /= 10)
                    text->Value.push_back(static_cast<char>('0' + n % 10));
            }
        };
        // Warm-up changes the texts too, so the buffers settle under the same work that is timed.
        for (int i = 0; i < 3; ++i)
        {
            change();
            batcher.Build(hud.world);
        }
        const long before = Bench::Allocations();
        for (auto _ : state)
        {
            change();
            batcher.Build(hud.world);
            benchmark::DoNotOptimize(batcher.Vertices().data());
        }
        ReportAllocations(state, before);
    }
    BENCHMARK(BM_HudWithChangingLabels)->Unit(benchmark::kMicrosecond);

    // Hit testing a press against the same HUD.
    void BM_HudHitTest(benchmark::State& state)
    {
        Engine::World world(1);
        world.AddService(std::make_shared<Engine::Input>());
        world.CreateScene("HUD", "", 0);
        Engine::GameObject* canvasObject = world.CreateGameObject("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::RectTransform>()->Stretch();
        // 300 sibling images directly under one canvas, in 20 columns and 15 rows: element 299 is
        // anchored at (19/20, 14/15).
        for (int i = 0; i < 300; ++i)
        {
            Engine::GameObject* element = world.CreateGameObject("Element");
            element->GetTransform().SetParent(&canvasObject->GetTransform(), false);
            auto* rect = element->AddComponent<Engine::RectTransform>();
            rect->AnchorMin = rect->AnchorMax = {static_cast<float>(i % 20) / 20.0f, static_cast<float>(i / 20) / 15.0f};
            rect->SizeDelta = {50, 50};
            element->AddComponent<Engine::Image>();
        }
        // Kept across iterations, and the point below is fixed, so each pass repeats the same
        // query on an unchanged tree.
        Engine::UISystem ui;
        for (auto _ : state)
            benchmark::DoNotOptimize(ui.Raycast(world, {270, 480}));
    }
    BENCHMARK(BM_HudHitTest)->Unit(benchmark::kMicrosecond);
}
