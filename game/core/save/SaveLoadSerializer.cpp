#include "game/core/save/SaveLoadSerializer.h"

#include "game/core/save/SaveLoadData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>

// Each record's Reflect lists its stored keys once; the three walks below (write, read, bring
// into range) visit a record through it, so a key is named in one place only.

namespace
{
    using Json = nlohmann::json;

    template <class T>
    struct IsList : std::false_type
    {
    };
    template <class T>
    struct IsList<std::vector<std::unique_ptr<T>>> : std::true_type
    {
        using Entry = T;
    };

    // Where a field sits, as a chain up to the document's root (a null parent); spelled out only
    // for a message, so a sound document is read without building a single path.
    struct FieldPath
    {
        const FieldPath* Parent = nullptr;
        const char* Key = nullptr;  // null for a list entry
        size_t Index = 0;

        std::string Text() const
        {
            std::string text = Parent != nullptr ? Parent->Text() : std::string();
            if (Key == nullptr)
                return text + "[" + std::to_string(Index) + "]";
            return text.empty() ? std::string(Key) : text + "." + Key;
        }
    };
}

namespace
{
    // Writes the document straight into a kept string: the same bytes nlohmann's compact dump
    // gives, without building a JSON tree, so a warm save allocates nothing.
    class Writer
    {
    public:
        explicit Writer(std::string& out) : out(out) {}

        template <class R>
        void Record(const R& record)
        {
            Put('{');
            first = true;
            Fields<R> fields{record, *this};
            R::Reflect(fields);
            Put('}');
        }

        template <class F>
        void Member(const char* key, const F& value)
        {
            Key(key);
            if constexpr (std::is_same_v<F, StoredValue<bool>>)
                out.append(value.Value() ? "{\"Value\":true}" : "{\"Value\":false}");
            else if constexpr (std::is_same_v<F, StoredValue<int>>)
            {
                out.append("{\"Value\":");
                char digits[16];
                auto written = std::to_chars(digits, digits + sizeof digits, value.Value());
                out.append(digits, written.ptr);
                Put('}');
            }
            else if constexpr (IsList<F>::value)
            {
                Put('[');
                first = true;
                for (const auto& entry : value)
                {
                    if (!first)
                        Put(',');
                    Record(*entry);
                }
                Put(']');
            }
            else
                Record(value);
        }

    private:
        template <class R>
        struct Fields
        {
            const R& self;
            Writer& writer;

            template <class F, class Owner>
            Fields& Field(const char* key, F Owner::*member, SavedRange = {})
            {
                writer.Member(key, self.*member);
                return *this;
            }
        };

        // Keys are the tree's own member names: plain ASCII, nothing to escape.
        void Key(const char* key)
        {
            if (!first)
                Put(',');
            Put('"');
            out.append(key);
            out.append("\":");
        }
        void Put(char c)
        {
            out.push_back(c);
            first = false;
        }

        std::string& out;
        bool first = true;
    };
}

namespace
{
    // Reads into a default-built tree with a path for messages; the first problem stops it.
    // Missing keys and nulls keep the defaults; keys the tree lacks are passed over.
    class Reader
    {
    public:
        // Set by Fail; it has meaning only after a call has returned false.
        std::string Error;

        template <class R>
        bool Record(const Json& object, const FieldPath* path, R& record)
        {
            Fields<R> fields{record, object, path, *this};
            R::Reflect(fields);
            return Error.empty();
        }

        template <class F>
        void Member(const Json& parent, const char* key, const FieldPath* path, F& target)
        {
            auto found = parent.find(key);
            if (found == parent.end() || found->is_null())
                return;
            const FieldPath where{path, key};
            if constexpr (std::is_same_v<F, StoredValue<bool>> || std::is_same_v<F, StoredValue<int>>)
            {
                if (!found->is_object())
                    return Fail(where, "expected an object {\"Value\": ...}");
                auto value = found->find("Value");
                if (value != found->end() && !value->is_null())
                    Leaf(*value, FieldPath{&where, "Value"}, target);
            }
            else if constexpr (IsList<F>::value)
            {
                if (!found->is_array())
                    return Fail(where, "expected a list");
                for (size_t i = 0; i < found->size() && Error.empty(); ++i)
                {
                    const Json& item = (*found)[i];
                    const FieldPath at{&where, nullptr, i};
                    if (!item.is_object())
                        return Fail(at, "expected an object");
                    auto entry = std::make_unique<typename IsList<F>::Entry>();
                    if (Record(item, &at, *entry))
                        target.push_back(std::move(entry));
                }
            }
            else
            {
                if (!found->is_object())
                    return Fail(where, "expected an object");
                Record(*found, &where, target);
            }
        }

    private:
        template <class R>
        struct Fields
        {
            R& self;
            const Json& object;
            const FieldPath* path;
            Reader& reader;

            template <class F, class Owner>
            Fields& Field(const char* key, F Owner::*member, SavedRange = {})
            {
                if (reader.Error.empty())
                    reader.Member(object, key, path, self.*member);
                return *this;
            }
        };

        void Leaf(const Json& value, const FieldPath& where, StoredValue<bool>& target)
        {
            if (!value.is_boolean())
                return Fail(where, "expected true or false");
            target.LoadValue(value.get<bool>());
        }

        void Leaf(const Json& value, const FieldPath& where, StoredValue<int>& target)
        {
            // Unsigned and float values are read as they are: a cast to int64 first would wrap
            // 2^64 - 1 into -1, and is undefined for floats beyond its range.
            double number = 0.0;
            if (value.is_number_unsigned())
                number = static_cast<double>(value.get<uint64_t>());
            else if (value.is_number_integer())
                number = static_cast<double>(value.get<int64_t>());
            else if (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>())
                number = value.get<double>();
            else
                return Fail(where, "expected a whole number");
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
                return Fail(where, "number out of the 32-bit range");
            target.LoadValue(static_cast<int>(number));
        }

        void Fail(const FieldPath& where, const char* message) { Error = where.Text() + ": " + message; }
    };
}

namespace
{
    // Brings every number into its record's range, noting each change.
    class Clamper
    {
    public:
        Clamper(int maxUpgradeLevel, std::vector<std::string>& fixes) : top(std::max(0, maxUpgradeLevel)), fixes(fixes) {}

        template <class R>
        void Record(const FieldPath* path, R& record)
        {
            Fields<R> fields{record, path, *this};
            R::Reflect(fields);
        }

        template <class F>
        void Member(const FieldPath& where, F& target, SavedRange range)
        {
            if constexpr (std::is_same_v<F, StoredValue<bool>>)
                return;
            else if constexpr (std::is_same_v<F, StoredValue<int>>)
            {
                const int kept = std::clamp(target.Value(), range.Low, High(range));
                if (kept == target.Value())
                    return;
                fixes.push_back(where.Text() + " " + std::to_string(target.Value()) + " -> " + std::to_string(kept));
                target.LoadValue(kept);
            }
            else if constexpr (IsList<F>::value)
            {
                // The first entries are kept, as read.
                const size_t most = static_cast<size_t>(std::max(0, High(range)));
                if (target.size() > most)
                {
                    fixes.push_back(where.Text() + ": " + std::to_string(target.size()) + " entries -> " + std::to_string(most));
                    target.resize(most);
                }
                for (size_t i = 0; i < target.size(); ++i)
                {
                    const FieldPath at{&where, nullptr, i};
                    Record(&at, *target[i]);
                }
            }
            else
                Record(&where, target);
        }

    private:
        template <class R>
        struct Fields
        {
            R& self;
            const FieldPath* path;
            Clamper& clamper;

            template <class F, class Owner>
            Fields& Field(const char* key, F Owner::*member, SavedRange range = {})
            {
                clamper.Member(FieldPath{path, key}, self.*member, range);
                return *this;
            }
        };

        int High(SavedRange range) const { return range.UpgradeLevel ? top : range.High; }

        int top;
        std::vector<std::string>& fixes;
    };
}

std::string SaveLoadSerializer::Serialize(const SaveLoadData& data)
{
    std::string text;
    SerializeInto(data, text);
    return text;
}

void SaveLoadSerializer::SerializeInto(const SaveLoadData& data, std::string& out)
{
    out.clear();
    Writer(out).Record(data);
}

bool SaveLoadSerializer::Deserialize(const std::string& text, SaveLoadData& data, std::string& error)
{
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded())
    {
        error = "not valid JSON";
        return false;
    }
    if (!root.is_object())
    {
        error = "the document is not a JSON object";
        return false;
    }
    Reader reader;
    if (reader.Record(root, nullptr, data))
        return true;
    error = reader.Error;
    return false;
}

std::vector<std::string> SaveLoadSerializer::Clamp(SaveLoadData& data, int maxUpgradeLevel)
{
    std::vector<std::string> fixes;
    Clamper(maxUpgradeLevel, fixes).Record(nullptr, data);
    return fixes;
}
