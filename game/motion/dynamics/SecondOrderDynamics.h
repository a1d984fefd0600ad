#pragma once

#include <glm/glm.hpp>

#include <cmath>
#include <limits>

namespace Veltrix::ProceduralEasing::Dynamics
{
    // Makes an output y follow an input x with a second-order response: frequency f (speed),
    // damping z (oscillation) and initial response r (overshoot, or anticipation when negative).
    // Long frames are split into equal sub-steps no longer than TCrit so the explicit integration
    // stays stable. T is a float or a glm vector, followed component by component.
    template <class T>
    class SecondOrderDynamics
    {
    public:
        static constexpr float CritSafeParam = 0.8f;
        static constexpr float Pi = 3.1415927f;

        SecondOrderDynamics(float f, float z, float r, T x0) { Setup(f, z, r, x0); }

        // Advances the output by deltaTime towards x moving at xd; a zero xd means "unknown" and
        // is estimated from the previous input.
        T Update(float deltaTime, T x, T xd)
        {
            if (IsDefault(xd))
            {
                xd = Divide(Subtract(x, xp), Multiply(deltaTime, VectorOne()));
                xp = x;
            }
            const float steps = std::ceil(deltaTime / tCrit);
            // A zero or negative frame runs no sub-step; a NaN frame neither.
            if (!(steps >= 1.0f))
                return y;
            const int n =
                steps < static_cast<float>(std::numeric_limits<int>::max()) ? static_cast<int>(steps) : std::numeric_limits<int>::max();
            const float h = deltaTime / static_cast<float>(n);
            for (int i = 0; i < n; ++i)
            {
                y = Add(y, Multiply(h, yd));
                T force = Subtract(Add(x, Multiply(k3, xd)), Add(y, Multiply(k1, yd)));
                yd = Add(yd, Multiply(h, Divide(force, Multiply(k2, VectorOne()))));
            }
            return y;
        }

        T Output() const { return y; }
        T OutputVelocity() const { return yd; }
        T PreviousInput() const { return xp; }
        float K1() const { return k1; }
        float K2() const { return k2; }
        float K3() const { return k3; }
        float TCrit() const { return tCrit; }

    private:
        void Setup(float f, float z, float r, T x0)
        {
            k1 = z / (Pi * f);
            k2 = 1.0f / ((2.0f * Pi * f) * (2.0f * Pi * f));
            k3 = r * z / (2.0f * Pi * f);
            // The safety factor scales the whole stable step, so it stays positive for every
            // damping; scaling only the root would freeze (or never finish) overdamped presets.
            tCrit = CritSafeParam * (std::sqrt(4.0f * k2 + k1 * k1) - k1);
            xp = x0;
            y = x0;
            yd = VectorZero();
        }

        static T VectorZero() { return T(0.0f); }
        static T VectorOne() { return T(1.0f); }
        static T Add(T a, T b) { return a + b; }
        static T Subtract(T a, T b) { return a - b; }
        static T Divide(T a, T b) { return a / b; }
        static T Multiply(float s, T b) { return s * b; }
        // Exact comparison: a zero velocity means "unknown", a NaN one does not.
        static bool IsDefault(T value) { return value == VectorZero(); }

        T xp{};
        T y{};
        T yd{};
        float k1 = 0.0f;
        float k2 = 0.0f;
        float k3 = 0.0f;
        float tCrit = 0.0f;
    };

    using FloatSecondOrderDynamics = SecondOrderDynamics<float>;
    using Vector2SecondOrderDynamics = SecondOrderDynamics<glm::vec2>;
    using Vector3SecondOrderDynamics = SecondOrderDynamics<glm::vec3>;
    // A quaternion's x, y, z, w as four independent components (no normalising, no shortest arc).
    using QuaternionSecondOrderDynamics = SecondOrderDynamics<glm::vec4>;
}
