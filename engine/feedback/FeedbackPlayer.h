#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Engine
{
    class GameObject;

    enum class FeedbackKind : int32_t
    {
        ScalePunch = 0,
        ColorFlash = 1,
        Particles = 2,
        CameraShake = 3,
        Sound = 4,
    };

    // One effect of a feedback, started `Delay` seconds after Play.
    struct FeedbackEffect
    {
        FeedbackKind Kind = FeedbackKind::ScalePunch;
        Ref<GameObject> Target;  // none: the player's own object (the main camera for a shake)
        float Delay = 0.0f;
        float Duration = 0.25f;
        glm::vec3 Amount{0.2f};  // punch scale / shake strength
        int Vibrato = 6;
        Color FlashColor{1, 1, 1, 1};
        int Count = 10;         // particles to emit
        std::string SoundName;  // e.g. "pop"
        float Volume = 1.0f;
    };

    // Plays a designer's named sequence of small effects at once: a scale punch, a colour flash,
    // a burst of particles, a camera shake, a sound.
    class FeedbackPlayer : public Component
    {
    public:
        std::string FeedbackName;
        std::vector<FeedbackEffect> Effects;

        void Play();
        void Stop();
        bool IsPlaying() const;

        static void Reflect(TypeBuilder<FeedbackPlayer>& type);

    private:
        Routine Run();
        void Apply(const FeedbackEffect& effect);
        RoutineHandle playing;
    };

    template <>
    struct FieldCodec<FeedbackEffect>
    {
        static bool Read(const nlohmann::json& value, FeedbackEffect& out, FieldContext& context);
    };
}
