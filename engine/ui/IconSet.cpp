#include "engine/ui/IconSet.h"

#include "engine/core/TextFile.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace Engine
{
    namespace
    {
        constexpr int MaxIconSize = 512;

        // "#RRGGBB"; the alpha comes apart.
        bool ReadColour(const nlohmann::json& layer, glm::vec4& out, std::string& error)
        {
            const nlohmann::json* colour = layer.contains("colour") ? &layer["colour"] : nullptr;
            const std::string text = colour != nullptr && colour->is_string() ? colour->get<std::string>() : std::string();
            char* end = nullptr;
            const unsigned long rgb = text.size() == 7 && text[0] == '#' ? std::strtoul(text.c_str() + 1, &end, 16) : 0;
            if (text.size() != 7 || text[0] != '#' || end != text.c_str() + 7)
                return error = "\"colour\" is \"#RRGGBB\", not " + (colour != nullptr ? colour->dump() : std::string("missing")), false;
            float alpha = 1.0f;
            if (layer.contains("alpha"))
            {
                const nlohmann::json& a = layer["alpha"];
                if (!a.is_number() || a.get<float>() < 0.0f || a.get<float>() > 1.0f)
                    return error = "\"alpha\" is a number from 0 to 1, not " + a.dump(), false;
                alpha = a.get<float>();
            }
            const auto value = static_cast<unsigned>(rgb);
            out = {((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f, alpha};
            return true;
        }

        bool ReadNames(const nlohmann::json& list, std::vector<std::string>& out)
        {
            if (!list.is_array())
                return false;
            for (const nlohmann::json& name : list)
            {
                if (!name.is_string())
                    return false;
                out.push_back(name.get<std::string>());
            }
            return true;
        }

        bool ReadIcon(const nlohmann::json& node, const nlohmann::json& library, IconSet::Icon& icon, std::string& error)
        {
            if (!node.is_object())
                return error = "an icon is an object with a \"name\" and \"layers\"", false;
            if (!node.contains("name") || !node["name"].is_string() || node["name"].get_ref<const std::string&>().empty())
                return error = "an icon needs a \"name\"", false;
            icon.Name = node["name"].get<std::string>();
            if (node.contains("size"))
            {
                const nlohmann::json& size = node["size"];
                if (!size.is_number_integer() || size.get<int>() < 1 || size.get<int>() > MaxIconSize)
                    return error = "\"size\" is a whole number of pixels from 1 to " + std::to_string(MaxIconSize) + ", not " + size.dump(),
                           false;
                icon.Size = size.get<int>();
            }
            if (!node.contains("layers") || !node["layers"].is_array() || node["layers"].empty())
                return error = "\"layers\" is a list of at least one layer", false;
            const nlohmann::json& layers = node["layers"];
            icon.Layers.resize(layers.size());
            for (size_t i = 0; i < layers.size(); ++i)
            {
                const nlohmann::json& layer = layers[i];
                IconSet::Layer& out = icon.Layers[i];
                std::string detail;
                if (!layer.is_object() || !layer.contains("shape"))
                    detail = "a layer is an object with a \"shape\" and a \"colour\"";
                else if (ReadColour(layer, out.Colour, detail) && IconShape::FromJson(layer["shape"], library, out.Shape, detail))
                    continue;
                return error = "layers[" + std::to_string(i) + "]: " + detail, false;
            }
            return true;
        }
    }

    bool IconSet::Load(const std::string& path, IconSet& out, std::string& error)
    {
        std::string text;
        if (!TextFile::Read(path, text, error))
            return false;
        nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
        if (document.is_discarded())
            return error = path + ": not valid JSON", false;
        return FromJson(document, path, out, error);
    }

    bool IconSet::FromJson(const nlohmann::json& document, const std::string& source, IconSet& out, std::string& error)
    {
        out = IconSet{};
        if (!document.is_object() || !document.contains("icons") || !document["icons"].is_array())
            return error = source + ": needs a list \"icons\"", false;
        const nlohmann::json empty = nlohmann::json::object();
        const nlohmann::json& library = document.contains("shapes") ? document["shapes"] : empty;
        if (!library.is_object())
            return error = source + ": \"shapes\" is an object of named shapes", false;
        if (document.contains("fallback"))
        {
            if (!document["fallback"].is_string())
                return error = source + ": \"fallback\" names an icon", false;
            out.Fallback = document["fallback"].get<std::string>();
        }
        if (document.contains("inline") && !ReadNames(document["inline"], out.Inline))
            return error = source + ": \"inline\" is a list of icon names", false;

        const nlohmann::json& icons = document["icons"];
        out.Icons.resize(icons.size());
        for (size_t i = 0; i < icons.size(); ++i)
        {
            std::string detail;
            if (!ReadIcon(icons[i], library, out.Icons[i], detail))
            {
                const std::string name = out.Icons[i].Name.empty() ? std::string() : " (\"" + out.Icons[i].Name + "\")";
                return error = source + ": icons[" + std::to_string(i) + "]" + name + ": " + detail, false;
            }
            for (size_t j = 0; j < i; ++j)
                if (out.Icons[j].Name == out.Icons[i].Name)
                    return error = source + ": icons[" + std::to_string(i) + "]: a second icon named \"" + out.Icons[i].Name + "\"", false;
        }
        auto known = [&out](const std::string& name)
        {
            for (const Icon& icon : out.Icons)
                if (icon.Name == name)
                    return true;
            return false;
        };
        if (!known(out.Fallback))
            return error = source + ": the fallback \"" + out.Fallback + "\" is not one of the icons", false;
        for (const std::string& name : out.Inline)
            if (!known(name))
                return error = source + ": the inline sprite \"" + name + "\" is not one of the icons", false;
        return true;
    }
}
