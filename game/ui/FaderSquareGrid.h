/*
 * Base for covers made of a grid of image parts. It holds the parts, the grid size and the
 * reflected settings, while a concrete cover supplies the fade sequence through Order().
 * FaderWaveSquareAnimation shows the split: its Order() reads parts, columns and rows and returns
 * indices into parts.
 */
#pragma once

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/BaseSceneFaderAnimation.h"

#include <string>
#include <vector>

namespace Morvane::SceneFaders
{
    // A screen-covering grid of square parts faded a batch per frame; the order is the subclass's.
    class FaderSquareGrid : public BaseSceneFaderAnimation
    {
    public:
        void Awake() override;
        void Show(std::function<void()> callback) override;
        void Hide(std::function<void()> callback) override;
        void ShowImmediately() override;
        void HideImmediately() override;
        size_t PartCount() const { return parts.size(); }
        int Columns() const { return columns; }
        int Rows() const { return rows; }

        // Templated on the concrete class, so a subclass can pass on its own builder and expose
        // these private fields without access to them.
        template <class T>
        static void ReflectGrid(Engine::TypeBuilder<T>& type)
        {
            type.Field("horizontalPartPrefabs", &FaderSquareGrid::horizontalPartPrefabs)
                .Field("verticalPartPrefab", &FaderSquareGrid::verticalPartPrefab)
                .Field("partParrent", &FaderSquareGrid::partParrent)
                .Field("partCountCoef", &FaderSquareGrid::partCountCoef)
                .Field("partsPerIterationCoef", &FaderSquareGrid::partsPerIterationCoef)
                .Field("loadingText", &FaderSquareGrid::loadingText);
        }

    protected:
        // The order in which parts fade.
        virtual std::vector<size_t> Order() = 0;

        // Laid out row by row from the bottom: with 10 columns, index 23 is row 2, column 3.
        std::vector<Engine::Ref<Engine::Image>> parts;
        // Order() needs both sizes to turn a part index into a grid position.
        int columns = 0;
        int rows = 0;

    private:
        Engine::Routine FadeParts(float alpha, std::function<void()> callback);
        void Build();

        std::vector<std::string> horizontalPartPrefabs;
        std::string verticalPartPrefab;
        Engine::Ref<Engine::RectTransform> partParrent;
        float partCountCoef = 90.0f;
        float partsPerIterationCoef = 1.0f;
        Engine::Ref<Engine::CanvasGroup> loadingText;
    };
}
