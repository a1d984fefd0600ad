#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/IconPainter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UiBatcher.h"

#include <benchmark/benchmark.h>

namespace
{
    // A HUD of 300 elements (panels with icons, fills and short labels) laid out and batched.
    void BM_HudLayoutAndBatch(benchmark::State& state)
    {
        Engine::World world(1);
        auto input = std::make_shared<Engine::Input>();
        world.AddService(input);
        world.AddService(std::make_shared<Engine::FontLibrary>());
        auto atlas = std::make_shared<Engine::SpriteAtlas>(512, 512);
        Engine::IconPainter::PaintAll(*atlas);
        world.AddService(atlas);
        world.CreateScene("HUD", "", 0);
        Engine::GameObject* canvasObject = world.CreateGameObject("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::RectTransform>()->Stretch();
        const int elements = static_cast<int>(state.range(0));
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
        Engine::UiBatcher batcher;
        batcher.Build(world);  // warm-up: glyphs rasterised, buffers sized
        for (auto _ : state)
        {
            batcher.Build(world);
            benchmark::DoNotOptimize(batcher.Vertices().data());
        }
        state.counters["quads"] = static_cast<double>(batcher.QuadCount());
        state.counters["draws"] = static_cast<double>(batcher.Commands().size());
    }
    BENCHMARK(BM_HudLayoutAndBatch)->Arg(300)->Unit(benchmark::kMicrosecond);

    // Hit testing a press against the same HUD.
    void BM_HudHitTest(benchmark::State& state)
    {
        Engine::World world(1);
        world.AddService(std::make_shared<Engine::Input>());
        world.CreateScene("HUD", "", 0);
        Engine::GameObject* canvasObject = world.CreateGameObject("Canvas");
        canvasObject->AddComponent<Engine::Canvas>();
        canvasObject->AddComponent<Engine::RectTransform>()->Stretch();
        for (int i = 0; i < 300; ++i)
        {
            Engine::GameObject* element = world.CreateGameObject("Element");
            element->GetTransform().SetParent(&canvasObject->GetTransform(), false);
            auto* rect = element->AddComponent<Engine::RectTransform>();
            rect->AnchorMin = rect->AnchorMax = {static_cast<float>(i % 20) / 20.0f, static_cast<float>(i / 20) / 15.0f};
            rect->SizeDelta = {50, 50};
            element->AddComponent<Engine::Image>();
        }
        Engine::UISystem ui;
        for (auto _ : state)
            benchmark::DoNotOptimize(ui.Raycast(world, {270, 480}));
    }
    BENCHMARK(BM_HudHitTest)->Unit(benchmark::kMicrosecond);
}
