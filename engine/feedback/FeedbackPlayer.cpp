#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/FeedbackSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

#include <algorithm>

namespace Engine
{
    void FeedbackPlayer::Reflect(TypeBuilder<FeedbackPlayer>& type)
    {
        type.Field("name", &FeedbackPlayer::FeedbackName).Field("effects", &FeedbackPlayer::Effects);
    }

    // The kind is resolved before the other keys so the unknown-key message can name it. Keys
    // absent from the JSON leave the members of `out` as they were, and a failure midway leaves
    // those already read in place.
    bool FieldCodec<FeedbackEffect>::Read(const nlohmann::json& value, FeedbackEffect& out, FieldContext& context)
    {
        // The comma operator stores the message first and then yields false as the return value;
        // the other error returns here work the same way.
        if (!value.is_object() || !value.contains("kind") || !value["kind"].is_string())
            return context.Error = "an effect is an object with a \"kind\" (punch, flash, particles, shake, sound)", false;
        static const std::pair<const char*, FeedbackKind> kinds[] = {{"punch", FeedbackKind::ScalePunch},
                                                                     {"flash", FeedbackKind::ColorFlash},
                                                                     {"particles", FeedbackKind::Particles},
                                                                     {"shake", FeedbackKind::CameraShake},
                                                                     {"sound", FeedbackKind::Sound}};
        std::string kind = value["kind"].get<std::string>();
        auto found = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) { return kind == k.first; });
        if (found == std::end(kinds))
            return context.Error = "unknown effect kind \"" + kind + "\"", false;
        out.Kind = found->second;
        for (const auto& [key, item] : value.items())
        {
            bool ok = true;
            if (key == "kind")
                continue;
            else if (key == "target")
                ok = FieldCodec<Ref<GameObject>>::Read(item, out.Target, context);
            else if (key == "delay")
                ok = FieldCodec<float>::Read(item, out.Delay, context);
            else if (key == "duration")
                ok = FieldCodec<float>::Read(item, out.Duration, context);
            else if (key == "amount")
                ok = FieldCodec<glm::vec3>::Read(item, out.Amount, context);
            else if (key == "vibrato")
                ok = FieldCodec<int>::Read(item, out.Vibrato, context);
            else if (key == "color")
                ok = FieldCodec<Color>::Read(item, out.FlashColor, context);
            else if (key == "count")
                ok = FieldCodec<int>::Read(item, out.Count, context);
            else if (key == "sound")
                ok = FieldCodec<std::string>::Read(item, out.SoundName, context);
            else if (key == "volume")
                ok = FieldCodec<float>::Read(item, out.Volume, context);
            else
                return context.Error = "unknown key '" + key + "' in a " + kind + " effect", false;
            // The nested codec's message gets the key in front, so a bad delay reads as "delay: "
            // followed by the reason.
            if (!ok)
                return context.Error = key + ": " + context.Error, false;
        }
        return true;
    }

    void FeedbackPlayer::Play()
    {
        // The earlier run is stopped before its handle is overwritten; otherwise it would go on
        // beside the new one with nothing left to stop it by.
        Stop();
        playing = StartRoutine(Run());
    }

    void FeedbackPlayer::Stop() { StopRoutine(playing); }

    bool FeedbackPlayer::IsPlaying() const { return GetWorld().Routines().IsRunning(playing); }

    Routine FeedbackPlayer::Run()
    {
        // Effects start in delay order, ties in list order; each runs on by itself once started.
        // The next one is picked from the list each time, so a play allocates nothing.
        float elapsed = 0.0f;
        size_t last = Effects.size();
        for (;;)
        {
            size_t next = Effects.size();
            for (size_t i = 0; i < Effects.size(); ++i)
            {
                const float delay = Effects[i].Delay;
                const bool later =
                    last >= Effects.size() ? true : delay > Effects[last].Delay || (delay == Effects[last].Delay && i > last);
                if (later && (next == Effects.size() || delay < Effects[next].Delay))
                    next = i;
            }
            if (next == Effects.size())
                break;
            last = next;
            const float delay = Effects[next].Delay;
            if (delay > elapsed)
            {
                co_await WaitSeconds{delay - elapsed};
                elapsed = delay;
                if (last >= Effects.size())
                    break;
            }
            Apply(Effects[last]);
        }
    }

    void FeedbackPlayer::Apply(const FeedbackEffect& effect)
    {
        GameObject* target = effect.Target.Get();
        switch (effect.Kind)
        {
        case FeedbackKind::ScalePunch:
        {
            GameObject& object = target != nullptr ? *target : GetGameObject();
            // Tweens already registered on the object are killed before the new punch is created,
            // so the order of these two calls matters.
            Tweens::Kill(&object, true);
            Tweens::PunchScale(object.GetTransform(), effect.Amount, effect.Duration, effect.Vibrato, 1.0f);
            break;
        }
        case FeedbackKind::ColorFlash:
        {
            GameObject& object = target != nullptr ? *target : GetGameObject();
            for (MeshRenderer* renderer : object.GetComponentsInChildren<MeshRenderer>())
            {
                // The tween's lambdas outlive this call and the renderer may be destroyed during
                // the fade, so they hold a Ref and test it on each use instead of keeping the raw
                // pointer.
                Ref<MeshRenderer> live(renderer);
                // Read before the tint is overwritten, because this is the colour the tween ends
                // on.
                Color rest = renderer->Tint;
                renderer->Tint = effect.FlashColor;
                auto back = Tweens::To([live] { return live ? live->Tint : Color(); },
                                       [live](Color c)
                                       {
                                           if (MeshRenderer* r = live.Get())
                                               r->Tint = c;
                                       },
                                       rest, effect.Duration);
                // Registered under the renderer, whereas the punch case kills by GameObject.
                back->SetTarget(renderer);
            }
            break;
        }
        case FeedbackKind::Particles:
        {
            GameObject& object = target != nullptr ? *target : GetGameObject();
            // The count applies to each system: 10 with three systems asks for 30 particles.
            for (ParticleSystem* particles : object.GetComponentsInChildren<ParticleSystem>())
                particles->Emit(effect.Count);
            break;
        }
        case FeedbackKind::CameraShake:
        {
            GameObject* object = target;
            // A shake without a target moves the main camera's object, and with no main camera
            // either it does nothing.
            if (object == nullptr)
                if (Camera* camera = Camera::Main(GetWorld()))
                    object = &camera->GetGameObject();
            if (object != nullptr)
                Tweens::ShakePosition(object->GetTransform(), effect.Duration, effect.Amount, effect.Vibrato * 4);
            break;
        }
        case FeedbackKind::Sound:
            // The service may be absent and its std::function may be unset; calling an empty one
            // would throw std::bad_function_call.
            if (auto* sound = GetWorld().GetService<FeedbackSound>(); sound != nullptr && sound->Play && !effect.SoundName.empty())
                sound->Play(effect.SoundName, effect.Volume);
            break;
        }
    }
}
