/*
 * Produces the glyph quads for a text label. BuildQuads lays the text out afresh in the label's
 * canvas rectangle with the default font, while LaidOut takes the font, size and area from its
 * caller and keeps the result for the next call. Both leave the layout work to TextLayout.
 */
#include "engine/ui/Text.h"

#include "engine/core/World.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
    Font* Text::DefaultFont()
    {
        World* world = World::Current();
        FontLibrary* library = world != nullptr ? world->GetService<FontLibrary>() : nullptr;
        return library != nullptr ? library->Default() : nullptr;
    }

    std::vector<TextQuad> Text::BuildQuads() const
    {
        Font* font = DefaultFont();
        RectTransform* rect = Rect();
        // Without a world, font library, default font or rectangle, the label yields no quads.
        if (font == nullptr || rect == nullptr)
            return {};
        return TextLayout::Layout(*font, Value, FontSize, rect->CanvasRect(), Alignment, Tint, RichText, Wrap);
    }

    const std::vector<TextQuad>& Text::LaidOut(Font& font, float fontSize, const Engine::Rect& area, TextLayout& layout) const
    {
        const LaidOutKey key{&font, fontSize, area, Alignment, Tint, RichText, Wrap};
        // The string is compared last, after the cheaper key. The font is compared by address
        // only. The returned reference shows new quads after the next layout, so callers should
        // not hold on to it.
        if (laidOut && key == laidKey && laidValue == Value)
            return laidQuads;
        laidKey = key;
        laidValue = Value;  // reuses its capacity
        laidOut = true;
        layout.LayoutInto(laidQuads, font, Value, fontSize, area, Alignment, Tint, RichText, Wrap);
        return laidQuads;
    }
}
