#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine
{
    class ProjectSettings;

    // A set of layers as a bit mask; written in files as a list of layer names or a number.
    struct LayerMask
    {
        // Bit n stands for layer n, so 5 (binary 101) holds layers 0 and 2, and -1 holds all of
        // them.
        int32_t Value = 0;
        // The layer must be within 0..31. Compared with != 0 because layer 31 is the sign bit and
        // gives a negative result.
        bool Includes(int layer) const { return (Value & (1 << layer)) != 0; }
    };

    // Finds objects named by a reference while a file is being instantiated.
    class ReferenceResolver
    {
    public:
        virtual ~ReferenceResolver() = default;
        // Null with *error set when the id names no object.
        virtual GameObject* FindObject(const std::string& id, std::string* error) const = 0;
    };

    // What a field reader knows while it reads one field.
    struct FieldContext
    {
        // May be null; layer names then count as unknown.
        const ProjectSettings* Settings = nullptr;
        std::string Error;  // set by a reader that fails
        // References resolve after every object of the file exists.
        std::vector<std::function<bool(const ReferenceResolver&, std::string&)>>* Deferred = nullptr;
    };

    // Declared but not defined, so binding a member of a type without a codec fails to compile.
    // The second parameter lets the specialisations below select whole groups of types with
    // enable_if.
    template <class T, class = void>
    struct FieldCodec;

    namespace Detail
    {
        bool ReadLayerMask(const nlohmann::json& value, LayerMask& out, FieldContext& context);
        bool ReadCurve(const nlohmann::json& value, AnimationCurve& out, FieldContext& context);
        bool ReadColor(const nlohmann::json& value, Color& out, FieldContext& context);
        std::string Describe(const nlohmann::json& value);
        bool ReadReferenceId(const nlohmann::json& value, std::string& id, bool& isNull, FieldContext& context);
    }

    template <>
    struct FieldCodec<bool>
    {
        static bool Read(const nlohmann::json& value, bool& out, FieldContext& context)
        {
            if (!value.is_boolean())
                return context.Error = "expected true or false, found " + Detail::Describe(value), false;
            out = value.get<bool>();
            return true;
        }
    };

    // Covers every integral type except bool, which has its own codec so that 0 and 1 are not
    // taken for false and true.
    template <class T>
    struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    {
        static bool Read(const nlohmann::json& value, T& out, FieldContext& context)
        {
            // Range-checked before any conversion: a huge or unsigned number must not wrap into range.
            if (value.is_number_unsigned())
                return Store(value.get<uint64_t>(), value, out, context);
            // The JSON library also counts unsigned numbers as integers, so the unsigned test has
            // to come first; what is left here is held as int64_t.
            if (value.is_number_integer())
                return Store(value.get<int64_t>(), value, out, context);
            if (value.is_number_float())
            {
                // Whole numbers written with a fraction or exponent are welcome: 3.0 and 2e3 are
                // stored as 3 and 2000, while 2.5 is refused.
                const double number = value.get<double>();
                if (number != std::floor(number))
                    return context.Error = "expected a whole number, found " + Detail::Describe(value), false;
                // Casting a double that does not fit the target integer is undefined, so the
                // bounds are tested first. The upper bound is exclusive because 2^63 is exact as a
                // double but one more than int64_t can hold.
                if (number >= -0x1p63 && number < 0x1p63)
                    return Store(static_cast<int64_t>(number), value, out, context);
                // Reached by values from 2^63 up to just under 2^64, which only uint64_t can hold.
                if (number >= 0.0 && number < 0x1p64)
                    return Store(static_cast<uint64_t>(number), value, out, context);
                return OutOfRange(value, context);
            }
            return context.Error = "expected a whole number, found " + Detail::Describe(value), false;
        }

    private:
        template <class N>
        static bool Store(N number, const nlohmann::json& value, T& out, FieldContext& context)
        {
            // std::in_range compares by value whatever the signedness, so -1 does not fit an
            // unsigned field and 300 does not fit a uint8_t.
            if (!std::in_range<T>(number))
                return OutOfRange(value, context);
            out = static_cast<T>(number);
            return true;
        }
        static bool OutOfRange(const nlohmann::json& value, FieldContext& context)
        {
            context.Error = "number " + Detail::Describe(value) + " is out of range";
            return false;
        }
    };

    template <class T>
    struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>>
    {
        static bool Read(const nlohmann::json& value, T& out, FieldContext& context)
        {
            if (!value.is_number())
                return context.Error = "expected a number, found " + Detail::Describe(value), false;
            const double number = value.get<double>();
            // Written as a negated <= so that a NaN, for which every comparison is false, is
            // refused too. For a float field 1e39 is too large and stops here instead of becoming
            // infinity.
            if (!(std::abs(number) <= static_cast<double>(std::numeric_limits<T>::max())))
                return context.Error = "number " + Detail::Describe(value) + " is out of range", false;
            out = static_cast<T>(number);
            return true;
        }
    };

    template <class T>
    struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>>
    {
        static bool Read(const nlohmann::json& value, T& out, FieldContext& context)
        {
            using U = std::underlying_type_t<T>;
            // Enums are written as numbers and go through the codec of their underlying type, with
            // its range check. Reading into raw leaves out untouched on failure.
            U raw{};
            if (!FieldCodec<U>::Read(value, raw, context))
                return false;
            out = static_cast<T>(raw);
            return true;
        }
    };

    template <>
    struct FieldCodec<std::string>
    {
        static bool Read(const nlohmann::json& value, std::string& out, FieldContext& context)
        {
            if (!value.is_string())
                return context.Error = "expected a string, found " + Detail::Describe(value), false;
            out = value.get<std::string>();
            return true;
        }
    };

    template <int N>
    struct VectorCodec
    {
        template <class V>
        static bool Read(const nlohmann::json& value, V& out, FieldContext& context)
        {
            // Appended, not prefixed: GCC 12 at -O3 warns falsely on a literal + a temporary here.
            auto fail = [&]
            {
                return context.Error = std::string("expected a list of ")
                                           .append(std::to_string(N))
                                           .append(" numbers, found ")
                                           .append(Detail::Describe(value)),
                       false;
            };
            if (!value.is_array() || value.size() != N)
                return fail();
            for (int i = 0; i < N; ++i)
            {
                if (!value[static_cast<size_t>(i)].is_number())
                    return fail();
                out[i] = value[static_cast<size_t>(i)].get<float>();
            }
            return true;
        }
    };

    template <>
    struct FieldCodec<glm::vec2> : VectorCodec<2>
    {
    };
    template <>
    struct FieldCodec<glm::vec3> : VectorCodec<3>
    {
    };
    template <>
    struct FieldCodec<glm::vec4> : VectorCodec<4>
    {
    };

    // Rotations are written as Euler angles in degrees.
    template <>
    struct FieldCodec<glm::quat>
    {
        static bool Read(const nlohmann::json& value, glm::quat& out, FieldContext& context)
        {
            glm::vec3 euler;
            if (!FieldCodec<glm::vec3>::Read(value, euler, context))
                return false;
            // The angles are in the order x, y, z and are converted to the radians GLM expects:
            // [0, 90, 0] is a quarter turn about the Y axis.
            out = glm::quat(glm::radians(euler));
            return true;
        }
    };

    template <>
    struct FieldCodec<Color>
    {
        static bool Read(const nlohmann::json& value, Color& out, FieldContext& context) { return Detail::ReadColor(value, out, context); }
    };

    template <>
    struct FieldCodec<LayerMask>
    {
        static bool Read(const nlohmann::json& value, LayerMask& out, FieldContext& context)
        {
            return Detail::ReadLayerMask(value, out, context);
        }
    };

    template <>
    struct FieldCodec<AnimationCurve>
    {
        static bool Read(const nlohmann::json& value, AnimationCurve& out, FieldContext& context)
        {
            return Detail::ReadCurve(value, out, context);
        }
    };

    template <class T>
    struct FieldCodec<std::vector<T>>
    {
        static bool Read(const nlohmann::json& value, std::vector<T>& out, FieldContext& context)
        {
            if (!value.is_array())
                return context.Error = "expected a list, found " + Detail::Describe(value), false;
            out.clear();
            // Sized once before any item is read, because a reference item keeps the address of
            // its element until the deferred lookups run. Growing the list item by item could move
            // the elements and leave those addresses dangling.
            out.resize(value.size());
            for (size_t i = 0; i < value.size(); ++i)
            {
                if (!FieldCodec<T>::Read(value[i], out[i], context))
                {
                    // Nested lists stack their prefixes, giving for example "item 2: item 0:
                    // expected a number".
                    context.Error = "item " + std::to_string(i) + ": " + context.Error;
                    return false;
                }
            }
            return true;
        }
    };

    // A reference to another object of the same file: {"ref": "id"} or null.
    // For a component type the named object must carry a component of that type.
    template <class T>
    struct FieldCodec<Ref<T>>
    {
        static bool Read(const nlohmann::json& value, Ref<T>& out, FieldContext& context)
        {
            std::string id;
            bool isNull = false;
            if (!Detail::ReadReferenceId(value, id, isNull, context))
                return false;
            // Cleared at once, so the field does not keep an old target while the lookup is
            // waiting or if it fails.
            out = nullptr;
            if (isNull)
                return true;
            Ref<T>* target = &out;
            // Deferred must not be null here. The lambda copies the id but holds the address of
            // the field, so the component, and any list around the field, must stay in place until
            // the lookup has run.
            context.Deferred->push_back(
                [target, id](const ReferenceResolver& resolver, std::string& error)
                {
                    GameObject* object = resolver.FindObject(id, &error);
                    if (object == nullptr)
                        return false;
                    if constexpr (std::is_same_v<T, GameObject>)
                    {
                        *target = object;
                    }
                    else
                    {
                        // The named object is not the target itself here; the field gets that
                        // object's component of type T, and an object without one is an error.
                        T* component = object->GetComponent<T>();
                        if (component == nullptr)
                        {
                            error = "object '" + id + "' has no component of the field's type";
                            return false;
                        }
                        *target = component;
                    }
                    return true;
                });
            return true;
        }
    };
}
