/*
 * Covers the screen with a grid of small images and fades them a batch per frame. Awake builds the
 * grid once from the screen size, with every part transparent. Show and Hide then run the same
 * routine with a different target alpha, after stopping any earlier one. The virtual-style Order
 * call decides the sequence of parts, so a derived class changes the pattern without touching the
 * fading.
 */
#include "game/ui/FaderSquareGrid.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cmath>

namespace Morvane::SceneFaders
{
    namespace
    {
        // In seconds; also the final wait in FadeParts, so the last part has time to finish.
        constexpr float partFadeTime = 0.1f;
        constexpr float captionFadeTime = 0.3f;
    }

    void FaderSquareGrid::Awake() { Build(); }

    void FaderSquareGrid::Build()
    {
        Engine::World& world = GetWorld();
        Engine::Input* input = world.GetService<Engine::Input>();
        // Without an input service a portrait size of 540 by 960 is assumed.
        float width = input != nullptr ? static_cast<float>(input->ScreenWidth()) : 540.0f;
        float height = input != nullptr ? static_cast<float>(input->ScreenHeight()) : 960.0f;
        float coefficient = std::max(1.0f, partCountCoef);
        // The coefficient acts as the cell size in pixels, at least 1: 540 by 960 with 100 gives 5
        // columns and 9 rows. The outer limit keeps at least one cell and prevents a division by
        // zero in the anchors.
        columns = std::max(1, static_cast<int>(width / coefficient));
        rows = std::max(1, static_cast<int>(height / coefficient));
        Engine::Transform* parent = partParrent ? &partParrent->GetTransform() : &GetTransform();
        auto* scenes = world.GetService<Engine::SceneManager>();
        for (int row = 0; row < rows; ++row)
        {
            for (int column = 0; column < columns; ++column)
            {
                Engine::GameObject* part = nullptr;
                // Horizontal prefabs repeat across the columns: with three of them, columns 0, 3
                // and 6 share the first. The vertical prefab is used only when that list is empty.
                const std::string& prefab = !horizontalPartPrefabs.empty()
                                                ? horizontalPartPrefabs[static_cast<size_t>(column) % horizontalPartPrefabs.size()]
                                                : verticalPartPrefab;
                if (!prefab.empty() && scenes != nullptr)
                    part = scenes->Instantiate(prefab, parent);
                // Reached when no prefab is named, there is no scene manager or instantiation gave
                // nothing; a plain dark image then fills the cell.
                if (part == nullptr)
                {
                    part = world.CreateGameObject("Part");
                    part->GetTransform().SetParent(parent, false);
                    part->AddComponent<Engine::RectTransform>();
                    part->AddComponent<Engine::Image>()->SetColor(Engine::Color(0.1f, 0.1f, 0.15f, 0.0f));
                }
                auto* rect = part->GetComponent<Engine::RectTransform>();
                if (rect == nullptr)
                    rect = part->AddComponent<Engine::RectTransform>();
                // Each part covers one cell of the parent, overlapping a hair so no seams show.
                rect->AnchorMin = {static_cast<float>(column) / static_cast<float>(columns),
                                   static_cast<float>(row) / static_cast<float>(rows)};
                // In a grid of 5 columns, column 1 spans 0.2 to 0.4 of the parent's width.
                rect->AnchorMax = {static_cast<float>(column + 1) / static_cast<float>(columns),
                                   static_cast<float>(row + 1) / static_cast<float>(rows)};
                rect->AnchoredPosition = glm::vec2(0.0f);
                rect->SizeDelta = glm::vec2(2.0f);
                Engine::Image* image = part->GetComponent<Engine::Image>();
                if (image == nullptr)
                    image = part->AddComponent<Engine::Image>();
                SetAlpha(image, 0.0f);
                // Parts are stored row by row, so a part's index is row * columns + column; an
                // Order result refers to these indices.
                parts.push_back(image);
            }
        }
    }

    Engine::Routine FaderSquareGrid::FadeParts(float alpha, std::function<void()> callback)
    {
        if (Engine::CanvasGroup* caption = loadingText.Get())
            FadeGroup(caption, alpha, captionFadeTime);
        // Batch size per frame, never below one: 9 rows with a coefficient of 0.5 give 4.5, cut to
        // 4. The lower limit also keeps the modulo below from dividing by zero.
        const size_t perIteration = static_cast<size_t>(std::max(1.0f, static_cast<float>(rows) * std::max(0.1f, partsPerIterationCoef)));
        std::vector<size_t> order = Order();
        for (size_t i = 0; i < order.size(); ++i)
        {
            // Every index from Order must be below the number of parts. A part that no longer
            // exists is skipped but still counts towards the batch.
            if (Engine::Image* image = parts[order[i]].Get())
            {
                Engine::Tweens::Kill(image);
                FadeImage(image, alpha, partFadeTime);
            }
            if ((i + 1) % perIteration == 0)
                co_await Engine::WaitFrame{};
        }
        co_await Engine::WaitSeconds{partFadeTime};
        if (callback)
            callback();
    }

    void FaderSquareGrid::Show(std::function<void()> callback)
    {
        // Prevents an unfinished Hide from fading parts out again behind the new Show.
        StopAllRoutines();
        StartRoutine(FadeParts(1.0f, std::move(callback)));
    }

    void FaderSquareGrid::Hide(std::function<void()> callback)
    {
        StopAllRoutines();
        StartRoutine(FadeParts(0.0f, std::move(callback)));
    }

    void FaderSquareGrid::ShowImmediately()
    {
        GetGameObject().SetActive(true);
        for (const auto& part : parts)
            SetAlpha(part.Get(), 1.0f);
        if (Engine::CanvasGroup* caption = loadingText.Get())
            caption->Alpha = 1.0f;
    }

    // Clears every part and the caption but leaves the object active.
    void FaderSquareGrid::HideImmediately()
    {
        for (const auto& part : parts)
            SetAlpha(part.Get(), 0.0f);
        if (Engine::CanvasGroup* caption = loadingText.Get())
            caption->Alpha = 0.0f;
    }
}
