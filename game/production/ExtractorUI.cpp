/*
 * Fills a machine's label from a format string and ties its visibility to the count. It is hidden
 * at Start, and SetCapacityText then decides on each call whether it shows.
 */
#include "game/production/ExtractorUI.h"

void ExtractorUI::Reflect(Engine::TypeBuilder<ExtractorUI>& type)
{
    ReflectUnitUI(type);
    type.Field("capacityText", &ExtractorUI::capacityText).Field("format", &ExtractorUI::format);
}

void ExtractorUI::Start()
{
    UnitUI::Start();
    HideInstant();
}

std::string ExtractorUI::Shown() const
{
    Engine::Text* text = capacityText.Get();
    return text != nullptr ? text->GetText() : std::string();
}

void ExtractorUI::SetCapacityText(int current, int max)
{
    // Works on a copy so the placeholders survive for the next call. With "{0}/{1}", 3 and 10 give
    // "3/10"; a placeholder absent from the format is skipped.
    std::string text = format;
    if (size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(current));
    if (size_t at = text.find("{1}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(max));
    if (Engine::Text* label = capacityText.Get())
        label->SetText(std::move(text));
    if (current <= 0)
        Hide();
    else
        Show();
}
