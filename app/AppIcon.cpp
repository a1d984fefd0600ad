/*
 * Paints the icon pixel by pixel from signed distances, with no drawing library. For each pixel
 * Paint layers tile, brain, head, eyes and mouth in that order: the distance to a shape's edge
 * goes through Coverage, which turns it into a blend weight for Over. The order of the layers
 * matters, since later shapes hide earlier ones.
 */
#include "app/AppIcon.h"

#include <algorithm>
#include <cmath>

namespace
{
    struct Rgba
    {
        float R, G, B, A;
    };

    // Coverage of a shape from its signed distance (negative inside), one pixel of soft edge.
    float Coverage(float distance, float pixel) { return std::clamp(0.5f - distance / pixel, 0.0f, 1.0f); }

    float Circle(float x, float y, float cx, float cy, float radius) { return std::hypot(x - cx, y - cy) - radius; }

    float RoundedSquare(float x, float y, float half, float corner)
    {
        // How far the point lies past the inner square that the corner radius is rolled around.
        // For half 0.94 and corner 0.24 at (0.94, 0), qx is 0.24 and qy is -0.70, so the result is
        // 0.24 + 0 - 0.24 = 0, right on the edge.
        float qx = std::abs(x) - (half - corner);
        float qy = std::abs(y) - (half - corner);
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - corner;
    }

    // Source-over blending on straight alpha, hence the division by outA. An orange edge pixel at
    // half coverage over nothing keeps its full orange and gets alpha 0.5, so no dark fringe
    // appears.
    void Over(Rgba& under, Rgba top, float coverage)
    {
        float a = top.A * coverage;
        float outA = a + under.A * (1.0f - a);
        // Nothing on nothing: leaving here avoids 0 / 0 below.
        if (outA <= 0.0f)
        {
            under = {0, 0, 0, 0};
            return;
        }
        under.R = (top.R * a + under.R * under.A * (1.0f - a)) / outA;
        under.G = (top.G * a + under.G * under.A * (1.0f - a)) / outA;
        under.B = (top.B * a + under.B * under.A * (1.0f - a)) / outA;
        under.A = outA;
    }
}

std::vector<uint8_t> AppIcon::Paint(int size)
{
    // Sizes below 8 are raised, so the buffer is then larger than the size asked for: a request
    // for 4 returns 8 x 8 x 4 = 256 bytes.
    size = std::max(size, 8);
    std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    const float pixel = 2.0f / static_cast<float>(size);  // one pixel in the -1..1 square
    for (int row = 0; row < size; ++row)
    {
        for (int column = 0; column < size; ++column)
        {
            // -1..1, y up.
            float x = (static_cast<float>(column) + 0.5f) * pixel - 1.0f;
            float y = 1.0f - (static_cast<float>(row) + 0.5f) * pixel;
            Rgba colour{0, 0, 0, 0};
            // The tile: orange at the top to red at the bottom.
            float t = (1.0f - y) * 0.5f;
            Over(colour, {1.0f, 0.62f - 0.3f * t, 0.15f, 1.0f}, Coverage(RoundedSquare(x, y, 0.94f, 0.24f), pixel));
            // The brain peeking over the head, in three lobes.
            Rgba brain{0.98f, 0.55f, 0.68f, 1.0f};
            // Painted before the head, which then covers the lower part of the lobes. The middle
            // one sits 0.08 higher.
            for (float lobe : {-0.3f, 0.0f, 0.3f})
                Over(colour, brain, Coverage(Circle(x, y, lobe, 0.36f + (lobe == 0.0f ? 0.08f : 0.0f), 0.27f), pixel));
            // The head.
            Over(colour, {0.42f, 0.78f, 0.32f, 1.0f}, Coverage(Circle(x, y * 1.1f, 0.0f, -0.2f, 0.58f), pixel));
            // Eyes: white with a dark pupil each, the left one a little larger.
            for (float side : {-1.0f, 1.0f})
            {
                float ex = side * 0.24f;
                float radius = side < 0.0f ? 0.16f : 0.13f;
                Over(colour, {1, 1, 1, 1}, Coverage(Circle(x, y, ex, -0.08f, radius), pixel));
                Over(colour, {0.1f, 0.1f, 0.12f, 1}, Coverage(Circle(x, y, ex + 0.03f, -0.1f, radius * 0.45f), pixel));
            }
            // A straight mouth.
            float mouth = std::max(std::abs(x) - 0.22f, std::abs(y + 0.45f) - 0.035f);
            Over(colour, {0.12f, 0.3f, 0.1f, 1}, Coverage(mouth, pixel));
            size_t at = (static_cast<size_t>(row) * static_cast<size_t>(size) + static_cast<size_t>(column)) * 4;
            pixels[at + 0] = static_cast<uint8_t>(std::lround(colour.R * 255.0f));
            pixels[at + 1] = static_cast<uint8_t>(std::lround(colour.G * 255.0f));
            pixels[at + 2] = static_cast<uint8_t>(std::lround(colour.B * 255.0f));
            pixels[at + 3] = static_cast<uint8_t>(std::lround(colour.A * 255.0f));
        }
    }
    return pixels;
}
