#pragma once

#include "engine/core/JsonFile.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/ProjectSettings.h"

#include <memory>

namespace Engine
{
    // A data asset a field refers to: a path to a JSON file under the assets ("data/Shake.json")
    // or the values written in place. T reads itself with
    // `static bool FromJson(const nlohmann::json&, T&, FieldContext&)`, or makes itself with
    // `static std::shared_ptr<T> Load(const nlohmann::json&, FieldContext&)`.
    template <class T>
    struct FieldCodec<std::shared_ptr<const T>>
    {
        static bool Read(const nlohmann::json& value, std::shared_ptr<const T>& out, FieldContext& context)
        {
            if (value.is_null())
            {
                out.reset();
                return true;
            }
            nlohmann::json document = value;
            std::string where;
            if (value.is_string())
            {
                auto path = context.Settings != nullptr ? context.Settings->Resolve(value.get<std::string>()) : std::nullopt;
                if (!path)
                    // Appended, not prefixed: GCC 12 at -O3 warns falsely on a literal + a temporary here.
                    return context.Error =
                               std::string(1, '"').append(value.get<std::string>()).append("\" is not a path inside the asset folder"),
                           false;
                std::string readError;
                if (!JsonFile::Read(*path, document, readError))
                    return context.Error = "data asset " + readError, false;
                where = "data asset " + value.get<std::string>() + ": ";
            }
            if constexpr (requires { T::Load(document, context); })
            {
                // Families of assets (a "type" picks the class) make themselves.
                auto made = T::Load(document, context);
                if (!made)
                    return context.Error = where + context.Error, false;
                // A family's loader may make a sibling of the kind the field wants.
                auto asset = std::dynamic_pointer_cast<const T>(std::shared_ptr<const typename decltype(made)::element_type>(made));
                if (!asset)
                    return context.Error = where + "this kind of asset does not fit here", false;
                out = asset;
            }
            else
            {
                auto asset = std::make_shared<T>();
                if (!T::FromJson(document, *asset, context))
                    return context.Error = where + context.Error, false;
                out = asset;
            }
            return true;
        }
    };
}
