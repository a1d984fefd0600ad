#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace Engine
{
    enum class ImageType : int32_t
    {
        Simple = 0,
        Filled = 1,
    };

    enum class FillMethod : int32_t
    {
        Horizontal = 0,
        Vertical = 1,
        Radial360 = 2,
    };

    // A sprite (or a plain colour) stretched over its rectangle, optionally filled partly.
    class Image : public Graphic
    {
    public:
        std::string Sprite;  // name in the sprite atlas; empty draws a solid colour
        ImageType Type = ImageType::Simple;
        FillMethod Method = FillMethod::Horizontal;
        float FillAmount = 1.0f;
        // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
        int FillOrigin = 0;
        bool Clockwise = true;

        float GetFillAmount() const { return FillAmount; }
        void SetFillAmount(float value);

        static void Reflect(TypeBuilder<Image>& type)
        {
            ReflectGraphic(type);
            type.Field("sprite", &Image::Sprite)
                .Field("type", &Image::Type)
                .Field("fillMethod", &Image::Method)
                .Field("fillAmount", &Image::FillAmount)
                .Field("fillOrigin", &Image::FillOrigin)
                .Field("clockwise", &Image::Clockwise);
        }
    };
}
