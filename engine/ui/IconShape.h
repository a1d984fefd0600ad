#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
    // One icon layer's outline as a signed distance in a -1..1 square (negative inside, y up),
    // built from data: primitives (circle, box, segment, star), their unions and cuts, a little
    // arithmetic on the distance and on the point, and shapes named elsewhere in the same file.
    class IconShape
    {
    public:
        // Named shapes that `{"shape": NAME}` refers to.
        using Library = nlohmann::json;

        // False with the reason (and where in the node it lies) when the data is not a shape.
        static bool FromJson(const nlohmann::json& node, const Library& library, IconShape& out, std::string& error);
        float Distance(glm::vec2 p) const { return Evaluate(0, p); }

    private:
        enum class Op : uint8_t
        {
            Constant,
            X,
            Y,
            Circle,
            Box,
            Segment,
            Star,
            Min,
            Max,
            Abs,
            Neg,
            Add,
            Sub,
            Mul,
            Fmod,
            Atan2,
            Cos,
            Negative,
            MirrorX,
            FlipY,
            Radial,
        };
        struct Node
        {
            Op Kind = Op::Constant;
            glm::vec2 A{0.0f};
            glm::vec2 B{0.0f};
            float R = 0.0f;
            int First = 0;  // into children
            int Count = 0;
        };

        static int Fail(std::string& error, std::string message);
        static bool ParsePrimitive(const nlohmann::json& node, Node& out, std::string& error);
        int Parse(const nlohmann::json& node, const Library& library, int depth, std::string& error);
        int ParseNamed(const nlohmann::json& name, const Library& library, int depth, std::string& error);
        int ParseOperation(const nlohmann::json& node, int index, const Library& library, int depth, std::string& error);
        bool ParseOperands(const nlohmann::json& list, const std::string& op, int arity, int index, const Library& library, int depth,
                           std::string& error);
        float Evaluate(int index, glm::vec2 p) const;
        float Child(const Node& node, int which, glm::vec2 p) const { return Evaluate(children[node.First + which], p); }

        std::vector<Node> nodes;
        std::vector<int> children;
    };
}
