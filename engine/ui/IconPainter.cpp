#include "engine/ui/IconPainter.h"

#include "engine/ui/SpriteAtlas.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace Engine
{
    namespace
    {
        // Shapes are signed distances in a -1..1 square (negative inside), y up.
        using Field = std::function<float(glm::vec2)>;

        float Circle(glm::vec2 p, glm::vec2 c, float r) { return glm::length(p - c) - r; }
        float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float round = 0.0f)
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
        float Star(glm::vec2 p, float outer, float inner)
        {
            // Distance to a five-pointed star polygon, by its edges.
            float best = 1e9f;
            bool inside = false;
            std::vector<glm::vec2> points;
            for (int i = 0; i < 10; ++i)
            {
                float angle = std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / 5.0f;
                float r = i % 2 == 0 ? outer : inner;
                points.push_back({std::cos(angle) * r, std::sin(angle) * r});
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
        float Drop(glm::vec2 p)
        {
            float body = Circle(p, {0.0f, -0.25f}, 0.55f);
            float tip = Segment(p, {0.0f, 0.75f}, {0.0f, -0.1f}, 0.0f) - (0.75f - p.y) * 0.45f;
            return std::min(body, std::max(tip, -p.y - 0.8f));
        }

        struct Layer
        {
            Field Shape;
            glm::vec4 Colour;
        };

        void Paint(SpriteAtlas& atlas, const std::string& name, const std::vector<Layer>& layers, int size = IconPainter::IconSize)
        {
            std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4, 0);
            const float pixel = 2.0f / static_cast<float>(size);
            for (int y = 0; y < size; ++y)
            {
                for (int x = 0; x < size; ++x)
                {
                    glm::vec2 p((static_cast<float>(x) + 0.5f) * pixel - 1.0f, 1.0f - (static_cast<float>(y) + 0.5f) * pixel);
                    glm::vec4 colour(0.0f);
                    for (const Layer& layer : layers)
                    {
                        float coverage = std::clamp(0.5f - layer.Shape(p) / pixel, 0.0f, 1.0f);
                        float a = layer.Colour.a * coverage;
                        colour = glm::vec4(glm::vec3(layer.Colour) * a + glm::vec3(colour) * (1.0f - a), a + colour.a * (1.0f - a));
                    }
                    glm::vec3 straight = colour.a > 0.0f ? glm::vec3(colour) / colour.a : glm::vec3(0.0f);
                    size_t at = (static_cast<size_t>(y) * size + x) * 4;
                    rgba[at] = static_cast<uint8_t>(std::round(std::clamp(straight.r, 0.0f, 1.0f) * 255));
                    rgba[at + 1] = static_cast<uint8_t>(std::round(std::clamp(straight.g, 0.0f, 1.0f) * 255));
                    rgba[at + 2] = static_cast<uint8_t>(std::round(std::clamp(straight.b, 0.0f, 1.0f) * 255));
                    rgba[at + 3] = static_cast<uint8_t>(std::round(std::clamp(colour.a, 0.0f, 1.0f) * 255));
                }
            }
            atlas.Add(name, {size, size}, rgba);
        }

        glm::vec4 Hex(unsigned rgb, float a = 1.0f)
        {
            return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
        }
    }

    void IconPainter::PaintAll(SpriteAtlas& atlas)
    {
        // Rich text's <sprite=0> is the coin, <sprite=1> the star.
        atlas.FallbackSprite = "white";
        atlas.InlineSprites = {"coin", "star"};
        const glm::vec4 outline = Hex(0x2B2B3A);
        const glm::vec4 white = Hex(0xFFFFFF);

        Paint(atlas, "white", {{[](glm::vec2 p) { return Box(p, {0, 0}, {1.2f, 1.2f}); }, white}}, 8);
        Paint(atlas, "coin",
              {{[](glm::vec2 p) {
                    return Circle(p, {0, 0}, 0.92f);
                },
                Hex(0xB8860B)},
               {[](glm::vec2 p) {
                    return Circle(p, {0, 0}, 0.78f);
                },
                Hex(0xFFD23F)},
               {[](glm::vec2 p) {
                    return Box(p, {0, 0}, {0.12f, 0.45f}, 0.08f);
                },
                Hex(0xE0A800)}});
        Paint(atlas, "banknote",
              {{[](glm::vec2 p) {
                    return Box(p, {0, 0}, {0.95f, 0.55f}, 0.08f);
                },
                Hex(0x2E8B57)},
               {[](glm::vec2 p) {
                    return Box(p, {0, 0}, {0.82f, 0.42f}, 0.05f);
                },
                Hex(0x7BD389)},
               {[](glm::vec2 p) {
                    return Circle(p, {0, 0}, 0.25f);
                },
                Hex(0x2E8B57)}});
        struct Taste
        {
            const char* Name;
            unsigned Colour;
        };
        for (const Taste& taste : {Taste{"taste_blue", 0x3D8BFD}, Taste{"taste_yellow", 0xFFC83D}, Taste{"taste_green", 0x5CCB5F},
                                   Taste{"taste_giant", 0xB04DE0}})
            Paint(atlas, taste.Name,
                  {{[](glm::vec2 p) { return Drop(p) - 0.08f; }, outline},
                   {[](glm::vec2 p) { return Drop(p); }, Hex(taste.Colour)},
                   {[](glm::vec2 p) {
                        return Circle(p, {-0.2f, -0.15f}, 0.14f);
                    },
                    Hex(0xFFFFFF, 0.6f)}});
        Paint(atlas, "harpoon",
              {{[](glm::vec2 p) {
                    return Segment(p, {-0.75f, -0.75f}, {0.5f, 0.5f}, 0.09f);
                },
                Hex(0x8B5A2B)},
               {[](glm::vec2 p) {
                    return std::max(Segment(p, {0.35f, 0.35f}, {0.85f, 0.85f}, 0.0f) - (0.85f - (p.x + p.y) * 0.5f) * 0.35f,
                                    -((p.x + p.y) * 0.5f - 0.3f));
                },
                Hex(0xC0C8D0)}});
        Paint(atlas, "net",
              {{[](glm::vec2 p)
                {
                    float ring = std::abs(Circle(p, {0, 0}, 0.8f)) - 0.07f;
                    float grid =
                        std::min(std::abs(std::fmod(p.x + p.y + 4.0f, 0.4f) - 0.2f), std::abs(std::fmod(p.x - p.y + 4.0f, 0.4f) - 0.2f)) -
                        0.03f;
                    return std::min(ring, std::max(grid, Circle(p, {0, 0}, 0.8f)));
                },
                Hex(0x6B4F2A)}});
        Paint(atlas, "hand",
              {{[](glm::vec2 p)
                {
                    float palm = Box(p, {0.0f, -0.35f}, {0.42f, 0.38f}, 0.2f);
                    float finger = Segment(p, {-0.05f, -0.2f}, {-0.05f, 0.75f}, 0.14f);
                    float thumb = Segment(p, {-0.35f, -0.3f}, {-0.7f, 0.05f}, 0.12f);
                    return std::min({palm, finger, thumb});
                },
                Hex(0xFFD8B0)}});
        // What the character's upgrades buy: a running boot (speed), a dumbbell (how much it
        // carries) and a full collector bin (how many zombies the collector holds).
        Paint(atlas, "speed",
              {{[](glm::vec2 p)
                {
                    float leg = Box(p, {0.15f, 0.2f}, {0.22f, 0.45f}, 0.06f);
                    float foot = Box(p, {0.3f, -0.42f}, {0.5f, 0.2f}, 0.12f);
                    return std::min(leg, foot);
                },
                Hex(0x3D8BFD)},
               {[](glm::vec2 p) {
                    return Box(p, {0.3f, -0.66f}, {0.52f, 0.07f}, 0.04f);
                },
                Hex(0xFFFFFF)},
               {[](glm::vec2 p)
                {
                    float a = Segment(p, {-0.9f, 0.35f}, {-0.35f, 0.35f}, 0.06f);
                    float b = Segment(p, {-0.95f, 0.0f}, {-0.3f, 0.0f}, 0.06f);
                    float c = Segment(p, {-0.85f, -0.35f}, {-0.4f, -0.35f}, 0.06f);
                    return std::min({a, b, c});
                },
                Hex(0xFFFFFF)}});
        Paint(atlas, "strength",
              {{[](glm::vec2 p) {
                    return Box(p, {0, 0}, {0.62f, 0.08f}, 0.04f);
                },
                Hex(0xC0C8D0)},
               {[](glm::vec2 p)
                {
                    float left = std::min(Box(p, {-0.62f, 0}, {0.12f, 0.5f}, 0.05f), Box(p, {-0.82f, 0}, {0.09f, 0.34f}, 0.04f));
                    float right = std::min(Box(p, {0.62f, 0}, {0.12f, 0.5f}, 0.05f), Box(p, {0.82f, 0}, {0.09f, 0.34f}, 0.04f));
                    return std::min(left, right);
                },
                Hex(0x2B2B3A)}});
        Paint(atlas, "collector",
              {{[](glm::vec2 p) {
                    return Circle(p, {-0.2f, 0.35f}, 0.3f);
                },
                Hex(0x5CCB5F)},
               {[](glm::vec2 p) {
                    return Circle(p, {0.25f, 0.3f}, 0.26f);
                },
                Hex(0x3D8BFD)},
               {[](glm::vec2 p)
                {
                    // A bin narrowing toward its foot.
                    float body = std::max({p.y - 0.15f, -p.y - 0.85f, std::abs(p.x) - (0.75f + (p.y - 0.15f) * 0.25f)});
                    return body;
                },
                Hex(0x2F4F9F)},
               {[](glm::vec2 p) {
                    return Box(p, {0, -0.35f}, {0.5f, 0.08f}, 0.04f);
                },
                Hex(0xFFD23F)}});
        // What the net's width upgrade buys: a wider spread.
        Paint(atlas, "width",
              {{[](glm::vec2 p)
                {
                    float shaft = Box(p, {0, 0}, {0.55f, 0.12f});
                    glm::vec2 q(std::abs(p.x), p.y);
                    float head = std::max(q.x - 0.95f, std::abs(q.y) * 1.1f - (0.95f - q.x));
                    return std::min(shaft, std::max(head, 0.45f - q.x));
                },
                Hex(0xFFC83D)}});
        Paint(atlas, "arrow_up",
              {{[](glm::vec2 p)
                {
                    float shaft = Box(p, {0, -0.25f}, {0.18f, 0.5f});
                    float head = std::max(-p.y + 0.05f - 0.0f, std::abs(p.x) * 1.2f + p.y - 0.8f);
                    return std::min(shaft, head);
                },
                Hex(0x4CD964)}});
        Paint(atlas, "arrow_down",
              {{[](glm::vec2 p)
                {
                    glm::vec2 q(p.x, -p.y);
                    float shaft = Box(q, {0, -0.25f}, {0.18f, 0.5f});
                    float head = std::max(-q.y + 0.05f, std::abs(q.x) * 1.2f + q.y - 0.8f);
                    return std::min(shaft, head);
                },
                Hex(0xFF9500)}});
        Paint(atlas, "star",
              {{[](glm::vec2 p) { return Star(p, 0.95f, 0.42f); }, Hex(0xC08A00)},
               {[](glm::vec2 p) { return Star(p, 0.8f, 0.35f); }, Hex(0xFFD23F)}});
        Paint(atlas, "star_empty",
              {{[](glm::vec2 p) { return Star(p, 0.95f, 0.42f); }, Hex(0x6C6C7A)},
               {[](glm::vec2 p) { return Star(p, 0.8f, 0.35f); }, Hex(0xB8B8C4)}});
        Paint(atlas, "lock",
              {{[](glm::vec2 p) {
                    return std::abs(Circle(p, {0, 0.2f}, 0.38f)) - 0.1f;
                },
                Hex(0x9AA0A6)},
               {[](glm::vec2 p) {
                    return Box(p, {0, -0.35f}, {0.6f, 0.45f}, 0.1f);
                },
                Hex(0xF2B233)},
               {[](glm::vec2 p) {
                    return Circle(p, {0, -0.3f}, 0.12f);
                },
                outline}});
        // The settings: a gear, and the sound and vibration toggles in their on and off states.
        Paint(atlas, "gear",
              {{[](glm::vec2 p)
                {
                    float angle = std::atan2(p.y, p.x);
                    float teeth =
                        Box(glm::vec2(glm::length(p), 0.0f), {0.82f, 0.0f}, {0.14f, 1.0f}) + (std::cos(angle * 8.0f) < 0.0f ? 1.0f : 0.0f);
                    float body = std::min(Circle(p, {0, 0}, 0.68f), teeth);
                    return std::max(body, -Circle(p, {0, 0}, 0.28f));
                },
                white}});
        auto speaker = [](glm::vec2 p)
        {
            float box = Box(p, {-0.55f, 0.0f}, {0.16f, 0.22f});
            float cone = std::max(Box(p, {-0.3f, 0.0f}, {0.2f, 0.55f}), std::abs(p.y) - (0.22f + (p.x + 0.5f) * 0.9f));
            return std::min(box, cone);
        };
        Paint(atlas, "sound_on",
              {{[speaker](glm::vec2 p)
                {
                    float waves = std::min(std::abs(Circle(p, {-0.2f, 0}, 0.45f)) - 0.07f, std::abs(Circle(p, {-0.2f, 0}, 0.75f)) - 0.07f);
                    waves = std::max(waves, std::max(-(p.x - 0.12f), std::abs(p.y) - (p.x + 0.1f) * 1.1f));
                    return std::min(speaker(p), waves);
                },
                white}});
        Paint(atlas, "sound_off",
              {{[speaker](glm::vec2 p)
                {
                    float cross =
                        std::min(Segment(p, {0.25f, 0.3f}, {0.85f, -0.3f}, 0.08f), Segment(p, {0.25f, -0.3f}, {0.85f, 0.3f}, 0.08f));
                    return std::min(speaker(p), cross);
                },
                white}});
        auto phone = [](glm::vec2 p) { return std::max(Box(p, {0, 0}, {0.3f, 0.55f}, 0.08f), -Box(p, {0, 0.02f}, {0.2f, 0.4f})); };
        Paint(atlas, "vibration_on",
              {{[phone](glm::vec2 p)
                {
                    float x = std::abs(p.x);
                    float shakes = std::min(Segment(glm::vec2(x, p.y), {0.5f, 0.35f}, {0.5f, -0.35f}, 0.06f),
                                            Segment(glm::vec2(x, p.y), {0.72f, 0.22f}, {0.72f, -0.22f}, 0.06f));
                    return std::min(phone(p), shakes);
                },
                white}});
        Paint(atlas, "vibration_off",
              {{[phone](glm::vec2 p) {
                    return std::min(phone(p), Segment(p, {-0.7f, -0.7f}, {0.7f, 0.7f}, 0.08f));
                },
                white}});
        Paint(atlas, "joystick_base",
              {{[](glm::vec2 p) {
                    return Circle(p, {0, 0}, 0.98f);
                },
                Hex(0x000000, 0.25f)},
               {[](glm::vec2 p) {
                    return std::abs(Circle(p, {0, 0}, 0.92f)) - 0.05f;
                },
                Hex(0xFFFFFF, 0.7f)}},
              128);
        Paint(atlas, "joystick_handle",
              {{[](glm::vec2 p) {
                    return Circle(p, {0, 0}, 0.95f);
                },
                Hex(0xFFFFFF, 0.95f)},
               {[](glm::vec2 p) {
                    return Circle(p, {0, -0.08f}, 0.75f);
                },
                Hex(0xE8ECF2)}});
        Paint(atlas, "panel", {{[](glm::vec2 p) { return Box(p, {0, 0}, {0.98f, 0.98f}, 0.3f); }, white}});
        Paint(atlas, "circle", {{[](glm::vec2 p) { return Circle(p, {0, 0}, 0.98f); }, white}});
        Paint(atlas, "aim",
              {{[](glm::vec2 p)
                {
                    float ring = std::abs(Circle(p, {0, 0}, 0.62f)) - 0.09f;
                    float cross = std::min(Box(p, {0, 0}, {0.07f, 0.95f}), Box(p, {0, 0}, {0.95f, 0.07f}));
                    return std::min(ring, std::max(cross, -(Circle(p, {0, 0}, 0.25f))));
                },
                Hex(0xFF3B30)}});
        Paint(atlas, "alarm",
              {{[](glm::vec2 p) {
                    return Circle(p, {0, 0}, 0.95f);
                },
                Hex(0xB71C1C)},
               {[](glm::vec2 p) {
                    return Circle(p, {0, 0}, 0.82f);
                },
                Hex(0xFF3B30)},
               {[](glm::vec2 p) {
                    return std::min(Segment(p, {0, 0.5f}, {0, -0.05f}, 0.12f), Circle(p, {0, -0.42f}, 0.12f));
                },
                white}});
        Paint(atlas, "question",
              {{[](glm::vec2 p) {
                    return Circle(p, {0, 0}, 0.95f);
                },
                Hex(0xC08A00)},
               {[](glm::vec2 p) {
                    return Circle(p, {0, 0}, 0.82f);
                },
                Hex(0xFFD23F)},
               {[](glm::vec2 p)
                {
                    // A hook: the upper half of a ring, then a short stem and the dot.
                    float ring = std::max(std::abs(Circle(p, {0, 0.22f}, 0.28f)) - 0.1f, -(p.y - 0.22f) - std::max(p.x, 0.0f) * 2.0f);
                    float stem = Segment(p, {0.0f, -0.06f}, {0.0f, -0.16f}, 0.1f);
                    float hookToStem = Segment(p, {0.28f, 0.2f}, {0.0f, -0.06f}, 0.1f);
                    return std::min({ring, stem, hookToStem, Circle(p, {0, -0.45f}, 0.11f)});
                },
                Hex(0x3A2A00)}});
        Paint(atlas, "skull",
              {{[](glm::vec2 p) {
                    return std::min(Circle(p, {0, 0.12f}, 0.62f), Box(p, {0, -0.45f}, {0.36f, 0.28f}, 0.08f));
                },
                Hex(0xE8E4D8)},
               {[](glm::vec2 p) {
                    return std::min(Circle(p, {-0.24f, 0.1f}, 0.15f), Circle(p, {0.24f, 0.1f}, 0.15f));
                },
                outline}});
    }
}
