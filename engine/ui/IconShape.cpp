#include "engine/ui/IconShape.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string_view>

namespace Engine
{
    namespace
    {
        float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
        float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round)
        {
            glm::vec2 d = glm::abs(p - c) - half + glm::vec2(round);
            return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - round;
        }
        float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r)
        {
            glm::vec2 pa = p - a, ba = b - a;
            float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
            return glm::length(pa - ba * h) - r;
        }
        // Distance to a five-pointed star polygon, by its edges.
        float Star(glm::vec2 p, float outer, float inner)
        {
            float best = 1e9f;
            bool inside = false;
            std::array<glm::vec2, 10> points;
            for (int i = 0; i < 10; ++i)
            {
                float angle = std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
                float r = i % 2 == 0 ? outer : inner;
                points[static_cast<size_t>(i)] = {std::cos(angle) * r, std::sin(angle) * r};
            }
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
            {
                glm::vec2 a = points[j], b = points[i];
                best = std::min(best, Segment(p, a, b, 0.0f));
                if (((a.y > p.y) != (b.y > p.y)) && (p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x))
                    inside = !inside;
            }
            return inside ? -best : best;
        }

        struct Operator
        {
            std::string_view Name;
            int Arity;  // -1: two or more
        };

        constexpr int MaxDepth = 32;

        bool ReadNumber(const nlohmann::json& value, float& out) { return value.is_number() && (out = value.get<float>(), true); }
        bool ReadPoint(const nlohmann::json& value, glm::vec2& out)
        {
            return value.is_array() && value.size() == 2 && ReadNumber(value[0], out.x) && ReadNumber(value[1], out.y);
        }
    }

    bool IconShape::FromJson(const nlohmann::json& node, const Library& library, IconShape& out, std::string& error)
    {
        out = IconShape{};
        out.nodes.reserve(16);
        return out.Parse(node, library, 0, error) >= 0;
    }

    int IconShape::Parse(const nlohmann::json& node, const Library& library, int depth, std::string& error)
    {
        if (depth > MaxDepth)
            return Fail(error, "shapes nest deeper than " + std::to_string(MaxDepth) + " (does a named shape refer to itself?)");
        if (node.is_object() && node.contains("shape"))
            return ParseNamed(node["shape"], library, depth, error);
        const int index = static_cast<int>(nodes.size());
        nodes.emplace_back();
        if (node.is_number())
        {
            nodes[index].R = node.get<float>();
            return index;
        }
        if (node.is_string())
        {
            const std::string& name = node.get_ref<const std::string&>();
            if (name != "x" && name != "y")
                return Fail(error, "\"" + name + "\" is not a coordinate (x or y)");
            nodes[index].Kind = name == "x" ? Op::X : Op::Y;
            return index;
        }
        if (!node.is_object() || node.empty())
            return Fail(error, "a shape is a number, \"x\", \"y\" or an object naming one operation, not " + node.dump());
        Node primitive;
        if (!ParsePrimitive(node, primitive, error))
            return -1;
        if (primitive.Kind != Op::Constant)
        {
            nodes[index] = primitive;
            return index;
        }
        return ParseOperation(node, index, library, depth, error);
    }

    int IconShape::Fail(std::string& error, std::string message)
    {
        error = std::move(message);
        return -1;
    }

    bool IconShape::ParsePrimitive(const nlohmann::json& node, Node& out, std::string& error)
    {
        auto has = [&node](const char* key) { return node.contains(key); };
        bool ok = true;
        if (has("circle"))
        {
            out.Kind = Op::Circle;
            ok = ReadPoint(node["circle"], out.A) && has("r") && ReadNumber(node["r"], out.R);
            if (!ok)
                error = "\"circle\" takes a centre [x, y] and a radius \"r\"";
        }
        else if (has("box"))
        {
            out.Kind = Op::Box;
            ok = ReadPoint(node["box"], out.A) && has("half") && ReadPoint(node["half"], out.B) &&
                 (!has("round") || ReadNumber(node["round"], out.R));
            if (!ok)
                error = "\"box\" takes a centre [x, y], a half size \"half\" [x, y] and optionally a corner radius \"round\"";
        }
        else if (has("segment"))
        {
            out.Kind = Op::Segment;
            const nlohmann::json& ends = node["segment"];
            ok = ends.is_array() && ends.size() == 2 && ReadPoint(ends[0], out.A) && ReadPoint(ends[1], out.B) && has("r") &&
                 ReadNumber(node["r"], out.R);
            if (!ok)
                error = "\"segment\" takes two ends [[x, y], [x, y]] and a half width \"r\"";
        }
        else if (has("star"))
        {
            out.Kind = Op::Star;
            ok = ReadPoint(node["star"], out.A);
            if (!ok)
                error = "\"star\" takes its outer and inner radius [outer, inner]";
        }
        return ok;
    }

    int IconShape::ParseNamed(const nlohmann::json& name, const Library& library, int depth, std::string& error)
    {
        if (!name.is_string())
            return Fail(error, "\"shape\" names a shape of the file's \"shapes\"");
        const std::string& key = name.get_ref<const std::string&>();
        if (!library.is_object() || !library.contains(key))
            return Fail(error, "no shape named \"" + key + "\" in the file's \"shapes\"");
        int named = Parse(library[key], library, depth + 1, error);
        if (named < 0)
            error = "shape \"" + key + "\": " + error;
        return named;
    }

    int IconShape::ParseOperation(const nlohmann::json& node, int index, const Library& library, int depth, std::string& error)
    {
        static constexpr std::array<std::pair<Operator, Op>, 14> operators{{
            {{"min", -1}, Op::Min},
            {{"max", -1}, Op::Max},
            {{"abs", 1}, Op::Abs},
            {{"neg", 1}, Op::Neg},
            {{"add", 2}, Op::Add},
            {{"sub", 2}, Op::Sub},
            {{"mul", 2}, Op::Mul},
            {{"fmod", 2}, Op::Fmod},
            {{"atan2", 2}, Op::Atan2},
            {{"cos", 1}, Op::Cos},
            {{"negative", 1}, Op::Negative},
            {{"mirrorX", 1}, Op::MirrorX},
            {{"flipY", 1}, Op::FlipY},
            {{"radial", 1}, Op::Radial},
        }};
        const std::string op = node.begin().key();
        for (const auto& [known, kind] : operators)
            if (known.Name == op)
            {
                if (node.size() != 1)
                    return Fail(error, "an operation is an object with one key, not " + node.dump());
                nodes[index].Kind = kind;
                return ParseOperands(node.begin().value(), op, known.Arity, index, library, depth, error) ? index : -1;
            }
        return Fail(error, "unknown shape \"" + op + "\"");
    }

    bool IconShape::ParseOperands(const nlohmann::json& list, const std::string& op, int arity, int index, const Library& library,
                                  int depth, std::string& error)
    {
        const bool isList = list.is_array();
        const size_t count = isList ? list.size() : 1;
        if (arity == 1 && isList)
            return Fail(error, "\"" + op + "\" takes one shape, not a list"), false;
        if (arity == 2 && (!isList || count != 2))
            return Fail(error, "\"" + op + "\" takes a list of two shapes"), false;
        if (arity < 0 && (!isList || count < 2))
            return Fail(error, "\"" + op + "\" takes a list of two or more shapes"), false;
        std::vector<int> parsed;
        parsed.reserve(count);
        for (size_t i = 0; i < count; ++i)
        {
            int child = Parse(isList ? list[i] : list, library, depth + 1, error);
            if (child < 0)
            {
                error = op + (isList ? "[" + std::to_string(i) + "]" : std::string()) + ": " + error;
                return false;
            }
            parsed.push_back(child);
        }
        // A node's operands sit together, in order.
        nodes[index].First = static_cast<int>(children.size());
        nodes[index].Count = static_cast<int>(count);
        children.insert(children.end(), parsed.begin(), parsed.end());
        return true;
    }

    float IconShape::Evaluate(int index, glm::vec2 p) const
    {
        const Node& node = nodes[static_cast<size_t>(index)];
        switch (node.Kind)
        {
        case Op::Constant:
            return node.R;
        case Op::X:
            return p.x;
        case Op::Y:
            return p.y;
        case Op::Circle:
            return Circle(p, node.A, node.R);
        case Op::Box:
            return Box(p, node.A, node.B, node.R);
        case Op::Segment:
            return Segment(p, node.A, node.B, node.R);
        case Op::Star:
            return Star(p, node.A.x, node.A.y);
        case Op::Min:
        {
            float value = Child(node, 0, p);
            for (int i = 1; i < node.Count; ++i)
                value = std::min(value, Child(node, i, p));
            return value;
        }
        case Op::Max:
        {
            float value = Child(node, 0, p);
            for (int i = 1; i < node.Count; ++i)
                value = std::max(value, Child(node, i, p));
            return value;
        }
        case Op::Abs:
            return std::abs(Child(node, 0, p));
        case Op::Neg:
            return -Child(node, 0, p);
        case Op::Add:
            return Child(node, 0, p) + Child(node, 1, p);
        case Op::Sub:
            return Child(node, 0, p) - Child(node, 1, p);
        case Op::Mul:
            return Child(node, 0, p) * Child(node, 1, p);
        case Op::Fmod:
            return std::fmod(Child(node, 0, p), Child(node, 1, p));
        case Op::Atan2:
            return std::atan2(Child(node, 0, p), Child(node, 1, p));
        case Op::Cos:
            return std::cos(Child(node, 0, p));
        case Op::Negative:
            return Child(node, 0, p) < 0.0f ? 1.0f : 0.0f;
        case Op::MirrorX:
            return Child(node, 0, glm::vec2(std::abs(p.x), p.y));
        case Op::FlipY:
            return Child(node, 0, glm::vec2(p.x, -p.y));
        case Op::Radial:
            return Child(node, 0, glm::vec2(glm::length(p), 0.0f));
        }
        return 0.0f;
    }
}
