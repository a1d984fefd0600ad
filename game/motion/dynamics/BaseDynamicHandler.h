#pragma once

#include "engine/scene/AssetField.h"
#include "game/motion/dynamics/DynamicPreset.h"
#include "game/motion/dynamics/SecondOrderDynamics.h"

#include <memory>
#include <type_traits>

namespace Veltrix::ProceduralEasing::Dynamics
{
    // Marks the handlers, so scene files can fill any of them the same way.
    struct DynamicHandlerTag
    {
    };

    // Joins a preset to one running integrator, converting between an engine value type (Outer)
    // and the integrator's math type (Inner). Embedded in components; written in files as
    // {"preset": "data/dynamics/X.json"} (or the preset's values in place).
    template <class Outer, class Inner>
    class BaseDynamicHandler : public DynamicHandlerTag
    {
    public:
        virtual ~BaseDynamicHandler() = default;

        void Init(std::shared_ptr<const DynamicPreset> newPreset, Outer initialValue)
        {
            preset = std::move(newPreset);
            Init(initialValue);
        }
        // A new integrator from the preset, starting at initialValue; replaces any earlier one.
        virtual void Init(Outer initialValue) = 0;

        // The target's velocity is estimated from its previous value.
        Outer Update(Outer target, float deltaTime) { return Step(target, Inner(0.0f), deltaTime); }
        // A zero velocity counts as unknown and is estimated too.
        Outer Update(Outer target, Outer targetVelocity, float time) { return Step(target, ConvertIn(targetVelocity), time); }

        bool Initialised() const { return secondOrderDynamics != nullptr; }
        const std::shared_ptr<const DynamicPreset>& Preset() const { return preset; }
        void SetPreset(std::shared_ptr<const DynamicPreset> value) { preset = std::move(value); }
        const SecondOrderDynamics<Inner>* Dynamics() const { return secondOrderDynamics.get(); }

    protected:
        Outer Step(Outer target, Inner targetVelocity, float time)
        {
            // Before Init there is nothing to follow with: the target is passed through.
            if (!secondOrderDynamics)
                return target;
            return ConvertOut(secondOrderDynamics->Update(time, ConvertIn(target), targetVelocity));
        }

        virtual Inner ConvertIn(Outer value) const = 0;
        virtual Outer ConvertOut(Inner value) const = 0;

        // Without a preset the defaults hold (f 1, z 0.5, r 0).
        const DynamicPreset& Parameters() const
        {
            static const DynamicPreset defaults;
            return preset ? *preset : defaults;
        }

        std::shared_ptr<const DynamicPreset> preset;
        std::unique_ptr<SecondOrderDynamics<Inner>> secondOrderDynamics;
    };
}

namespace Engine
{
    template <class T>
    struct FieldCodec<T, std::enable_if_t<std::is_base_of_v<Veltrix::ProceduralEasing::Dynamics::DynamicHandlerTag, T>>>
    {
        static bool Read(const nlohmann::json& value, T& out, FieldContext& context)
        {
            if (!value.is_object())
                return context.Error = "a dynamics handler is an object such as {\"preset\": \"data/dynamics/X.json\"}", false;
            for (const auto& [key, item] : value.items())
            {
                if (key != "preset")
                    return context.Error = "unknown key '" + key + "' in a dynamics handler", false;
                std::shared_ptr<const Veltrix::ProceduralEasing::Dynamics::DynamicPreset> preset;
                if (!FieldCodec<std::shared_ptr<const Veltrix::ProceduralEasing::Dynamics::DynamicPreset>>::Read(item, preset, context))
                    return context.Error = "preset: " + context.Error, false;
                out.SetPreset(std::move(preset));
            }
            return true;
        }
    };
}
