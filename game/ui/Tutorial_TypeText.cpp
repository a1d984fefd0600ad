#include "game/ui/Tutorial_TypeText.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldCodec.h"
#include "game/core/foundation/CoroutineTemplate.h"

namespace Morvane::UI
{
    void Tutorial_TypeText::Reflect(Engine::TypeBuilder<Tutorial_TypeText>& type)
    {
        type.Field("text", &Tutorial_TypeText::text)
            .Field("time", &Tutorial_TypeText::time)
            .Field("timeType", &Tutorial_TypeText::timeType);
    }

    std::vector<std::string> Tutorial_TypeText::Characters(const std::string& text)
    {
        std::vector<std::string> characters;
        for (size_t at = 0; at < text.size();)
        {
            const auto lead = static_cast<unsigned char>(text[at]);
            size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
            length = std::min(length, text.size() - at);
            characters.push_back(text.substr(at, length));
            at += length;
        }
        return characters;
    }

    float Tutorial_TypeText::CharacterDelay(size_t characters) const
    {
        if (timeType == TimeType::FullTime)
            return characters > 0 ? time / static_cast<float>(characters) : 0.0f;
        return time;
    }

    void Tutorial_TypeText::Play()
    {
        TutorialItem::Play();
        Engine::Text* label = text.Get();
        if (label == nullptr)
            return;
        if (typing.IsValid())
            StopRoutine(typing);
        // The whole text is learnt once, so a hint stopped halfway types the whole of it next time.
        if (!fullTextKnown)
        {
            fullText = label->GetText();
            fullTextKnown = true;
        }
        std::vector<std::string> characters = Characters(fullText);
        label->SetText("");
        const int count = static_cast<int>(characters.size());
        const float delay = CharacterDelay(characters.size());
        Engine::Ref<Engine::Text> target(label);
        auto item = CoroutineTemplate::RepeatCoroutine(this, count, delay,
                                                       [target, characters](int index)
                                                       {
                                                           if (Engine::Text* live = target.Get())
                                                               live->SetText(live->GetText() + characters[static_cast<size_t>(index)]);
                                                       });
        typing = item ? item->Coroutine() : Engine::RoutineHandle{};
    }

    void Tutorial_TypeText::Stop()
    {
        if (typing.IsValid())
            StopRoutine(typing);
        typing = {};
        if (Engine::Text* label = text.Get(); label != nullptr && fullTextKnown)
            label->SetText(fullText);
        TutorialItem::Stop();
    }
}
