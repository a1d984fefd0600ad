/*
 * Turns JSON values into layer masks, colours, curves and reference ids for the codecs declared in
 * the header. Each reader checks the shape of the value first and writes its result only once the
 * whole value has been accepted, so a failed read leaves the old value in place and a message in
 * context.Error. The readers add no field or file name to that message; the caller puts those in
 * front.
 */
#include "engine/scene/FieldCodec.h"

#include "engine/scene/ProjectSettings.h"

#include <limits>

namespace Engine::Detail
{
    // Keeps messages short: text over 60 characters is cut to 57 plus the dots, which makes 60
    // again.
    std::string Describe(const nlohmann::json& value)
    {
        std::string text = value.dump();
        if (text.size() > 60)
            text = text.substr(0, 57) + "...";
        return text;
    }

    bool ReadLayerMask(const nlohmann::json& value, LayerMask& out, FieldContext& context)
    {
        if (value.is_number_integer())
        {
            // 32 bits, written either way: -1 (every layer) or up to 0xFFFFFFFF.
            const bool fits = value.is_number_unsigned()
                                  ? value.get<uint64_t>() <= 0xFFFFFFFFull
                                  : value.get<int64_t>() >= std::numeric_limits<int32_t>::min() && value.get<int64_t>() <= 0xFFFFFFFFll;
            if (!fits)
                return context.Error = "layer mask " + Describe(value) + " does not fit in 32 bits", false;
            // The unsigned case goes through uint32_t to keep the bit pattern: 4294967295 becomes
            // -1, which has all 32 layer bits set.
            out.Value = value.is_number_unsigned() ? static_cast<int32_t>(static_cast<uint32_t>(value.get<uint64_t>()))
                                                   : static_cast<int32_t>(value.get<int64_t>());
            return true;
        }
        if (!value.is_array())
            return context.Error = "expected a list of layer names, found " + Describe(value), false;
        int32_t mask = 0;
        for (const auto& item : value)
        {
            if (!item.is_string())
                return context.Error = "expected a layer name, found " + Describe(item), false;
            // Without settings no name can be looked up, so every layer name is reported as
            // unknown.
            auto index = context.Settings != nullptr ? context.Settings->LayerIndex(item.get<std::string>()) : std::nullopt;
            if (!index)
                return context.Error = "unknown layer '" + item.get<std::string>() + "'", false;
            // Bits are combined with OR, so a repeated name changes nothing. With the default
            // names, ["Default", "Water"] gives 1 | 16 = 17, and an empty list gives 0.
            mask |= static_cast<int32_t>(1u << *index);
        }
        out.Value = mask;
        return true;
    }

    bool ReadColor(const nlohmann::json& value, Color& out, FieldContext& context)
    {
        if (value.is_string())
        {
            std::string text = value.get<std::string>();
            // The digit check runs before any conversion, so std::stoi below only sees two hex
            // digits and cannot throw.
            if ((text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos)
            {
                // Each pair of digits maps 0..255 to 0..1: in "#FF8000" the pairs at 1, 3 and 5
                // give 1.0, about 0.502 and 0.0, and alpha is 1 as there is no fourth pair.
                auto channel = [&](size_t at) { return static_cast<float>(std::stoi(text.substr(at, 2), nullptr, 16)) / 255.0f; };
                out = Color(channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f);
                return true;
            }
            return context.Error = "expected a colour like \"#RRGGBB\" or [r, g, b, a], found " + Describe(value), false;
        }
        if (value.is_array() && (value.size() == 3 || value.size() == 4))
        {
            // Alpha starts at 1 for lists of three. List values are taken as they stand, neither
            // divided by 255 nor clamped.
            float channels[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < value.size(); ++i)
            {
                if (!value[i].is_number())
                    return context.Error = "colour channels must be numbers, found " + Describe(value), false;
                channels[i] = value[i].get<float>();
            }
            out = Color(channels[0], channels[1], channels[2], channels[3]);
            return true;
        }
        return context.Error = "expected a colour like \"#RRGGBB\" or [r, g, b, a], found " + Describe(value), false;
    }

    bool ReadCurve(const nlohmann::json& value, AnimationCurve& out, FieldContext& context)
    {
        if (value.is_string())
        {
            std::string name = value.get<std::string>();
            if (name == "linear")
                return out = AnimationCurve::Linear(0, 0, 1, 1), true;
            if (name == "easeInOut")
                return out = AnimationCurve::EaseInOut(0, 0, 1, 1), true;
            return context.Error = "unknown curve '" + name + "' (linear, easeInOut or a list of keys)", false;
        }
        // A list of keys, each [time, value] or [time, value, inTangent, outTangent].
        if (!value.is_array() || value.empty())
            return context.Error = "expected a curve: \"linear\", \"easeInOut\" or a list of [time, value, in, out] keys", false;
        std::vector<Keyframe> keys;
        for (const auto& key : value)
        {
            if (!key.is_array() || (key.size() != 2 && key.size() != 4))
                return context.Error = "curve keys are [time, value] or [time, value, inTangent, outTangent], found " + Describe(key),
                       false;
            for (const auto& number : key)
                if (!number.is_number())
                    return context.Error = "curve keys hold numbers only, found " + Describe(key), false;
            // A key of two numbers keeps both tangents at 0, so [0.5, 1] means the same as [0.5,
            // 1, 0, 0].
            Keyframe frame{key[0].get<float>(), key[1].get<float>(), 0, 0};
            if (key.size() == 4)
            {
                frame.InTangent = key[2].get<float>();
                frame.OutTangent = key[3].get<float>();
            }
            keys.push_back(frame);
        }
        // Keys are handed over in file order; nothing here sorts them by time.
        out = AnimationCurve(std::move(keys));
        return true;
    }

    bool ReadReferenceId(const nlohmann::json& value, std::string& id, bool& isNull, FieldContext& context)
    {
        isNull = false;
        if (value.is_null())
        {
            isNull = true;
            return true;
        }
        // The object must hold "ref" and nothing else, so a misspelt or extra key is an error
        // rather than being ignored.
        if (value.is_object() && value.size() == 1 && value.contains("ref") && value["ref"].is_string())
        {
            id = value["ref"].get<std::string>();
            return true;
        }
        return context.Error = "expected a reference {\"ref\": \"object id\"} or null, found " + Describe(value), false;
    }
}
