/*
 * Animates a set of rings by joining a scale and a fade tween per ring into one sequence, so they
 * all play together and a single completion reports the end. Show and Hide both drop the previous
 * sequence first, which leaves one sequence in charge of the rings. The immediate versions write
 * the end pose directly. The codec at the top lets the list of rings be read from JSON scene data.
 */
#include "game/ui/FaderCircleAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/EaseField.h"

namespace Engine
{
    // Teaches the field system to read one ring from a JSON object. Keys may be left out, in which
    // case the value already in the output, normally the struct's default, stays. An unknown key
    // is an error, so a misspelt name is reported instead of being ignored.
    template <>
    struct FieldCodec<Morvane::SceneFaders::FaderCircleAnimationData>
    {
        static bool Read(const nlohmann::json& value, Morvane::SceneFaders::FaderCircleAnimationData& out, FieldContext& context)
        {
            // The comma operator stores the message and then yields false as the return value.
            if (!value.is_object())
                return context.Error = "expected an object with image, showScaleSize, ...", false;
            for (const auto& [key, item] : value.items())
            {
                bool ok = true;
                if (key == "image")
                    ok = FieldCodec<Ref<Image>>::Read(item, out.image, context);
                else if (key == "showScaleSize")
                    ok = FieldCodec<float>::Read(item, out.showScaleSize, context);
                else if (key == "hideScaleSize")
                    ok = FieldCodec<float>::Read(item, out.hideScaleSize, context);
                else if (key == "showScaleDuration")
                    ok = FieldCodec<float>::Read(item, out.showScaleDuration, context);
                else if (key == "hideScaleDuration")
                    ok = FieldCodec<float>::Read(item, out.hideScaleDuration, context);
                else if (key == "showFadeDuration")
                    ok = FieldCodec<float>::Read(item, out.showFadeDuration, context);
                else if (key == "hideFadeDuration")
                    ok = FieldCodec<float>::Read(item, out.hideFadeDuration, context);
                else if (key == "showFadeOut")
                    ok = FieldCodec<bool>::Read(item, out.showFadeOut, context);
                else if (key == "scaleEase")
                    ok = FieldCodec<Ease>::Read(item, out.scaleEase, context);
                else if (key == "fadeEase")
                    ok = FieldCodec<Ease>::Read(item, out.fadeEase, context);
                else
                    return context.Error = "unknown key '" + key + "'", false;
                // The key is put in front of the inner message, so the report names the field that
                // failed. Fields read before it have already been written to the output.
                if (!ok)
                    return context.Error = key + ": " + context.Error, false;
            }
            return true;
        }
    };
}

namespace Morvane::SceneFaders
{
    void FaderCircleAnimation::Reflect(Engine::TypeBuilder<FaderCircleAnimation>& type)
    {
        type.Field("animationItems", &FaderCircleAnimation::animationItems).Field("logo", &FaderCircleAnimation::logo);
    }

    // Drops the running sequence, if there is one; calling it with none is harmless.
    void FaderCircleAnimation::KillSequence()
    {
        if (animationSequence)
            animationSequence->Kill(false);
        animationSequence.reset();
    }

    void FaderCircleAnimation::Show(std::function<void()> callback)
    {
        KillSequence();
        animationSequence = Engine::Tweens::CreateSequence();
        // Marks this component as the owner of the sequence in the tween system.
        animationSequence->SetTarget(this);
        for (const auto& row : animationItems)
        {
            Engine::Image* image = row.image.Get();
            if (image == nullptr)
                continue;
            // Growth starts from whatever scale the ring has now, since no start value is set;
            // Hide, in contrast, sets one.
            auto scale = Engine::Tweens::Scale(image->GetTransform(), row.showScaleSize, row.showScaleDuration);
            scale->SetEase(row.scaleEase);
            animationSequence->Join(scale);
            std::shared_ptr<Engine::Tweener> fade;
            if (row.showFadeOut)
            {
                // Up to full and back: the ring flashes and ends at its starting alpha.
                fade = FadeImage(image, 1.0f, row.showFadeDuration * 0.5f);
                // Two yoyo loops of half the duration keep the total equal to showFadeDuration:
                // 0.5 gives 0.25 up and 0.25 back.
                fade->SetLoops(2, Engine::LoopType::Yoyo);
            }
            else
            {
                fade = FadeImage(image, 1.0f, row.showFadeDuration);
            }
            fade->SetEase(row.fadeEase);
            animationSequence->Join(fade);
        }
        // The callback belongs to the whole sequence, so it waits for the longest of the joined
        // tweens. With durations of 0.5 and 0.8 it comes after 0.8.
        if (callback)
            animationSequence->OnComplete(std::move(callback));
    }

    void FaderCircleAnimation::Hide(std::function<void()> callback)
    {
        KillSequence();
        animationSequence = Engine::Tweens::CreateSequence();
        animationSequence->SetTarget(this);
        for (const auto& row : animationItems)
        {
            Engine::Image* image = row.image.Get();
            if (image == nullptr)
                continue;
            // Snaps to the shown size first, so the shrink begins from the same scale even if a
            // Show was cut short.
            image->GetTransform().SetLocalScale(glm::vec3(row.showScaleSize));
            auto scale = Engine::Tweens::Scale(image->GetTransform(), row.hideScaleSize, row.hideScaleDuration);
            scale->SetEase(row.scaleEase);
            animationSequence->Join(scale);
            auto fade = FadeImage(image, 0.0f, row.hideFadeDuration);
            fade->SetEase(row.fadeEase);
            animationSequence->Join(fade);
        }
        // The completion may run the caller's code, which could destroy this component, so the
        // members are reached only through a checked reference.
        Engine::Ref<FaderCircleAnimation> self(this);
        animationSequence->OnComplete(
            [self, callback = std::move(callback)]
            {
                // The callback runs before the reset, so during it the rings still hold the end
                // pose of the tweens.
                if (callback)
                    callback();
                if (auto* live = self.Get())
                    for (const auto& row : live->animationItems)
                        if (Engine::Image* image = row.image.Get())
                        {
                            // The rings end at scale zero whatever hideScaleSize says: with 0.2
                            // the tween stops at 0.2 and this line then takes the ring to 0.
                            image->GetTransform().SetLocalScale(glm::vec3(0.0f));
                            SetAlpha(image, 0.0f);
                        }
            });
    }

    // Activates the object first, as HideImmediately switches it off, then puts each ring in its
    // fully shown pose.
    void FaderCircleAnimation::ShowImmediately()
    {
        GetGameObject().SetActive(true);
        for (const auto& row : animationItems)
            if (Engine::Image* image = row.image.Get())
            {
                image->GetTransform().SetLocalScale(glm::vec3(row.showScaleSize));
                SetAlpha(image, 1.0f);
            }
        // The logo is collapsed to nothing here, unlike the rings.
        if (Engine::Image* image = logo.Get())
            image->GetTransform().SetLocalScale(glm::vec3(0.0f));
    }

    // Besides resetting the rings, this deactivates the whole object; the animated Hide leaves it
    // active.
    void FaderCircleAnimation::HideImmediately()
    {
        GetGameObject().SetActive(false);
        for (const auto& row : animationItems)
            if (Engine::Image* image = row.image.Get())
            {
                image->GetTransform().SetLocalScale(glm::vec3(0.0f));
                SetAlpha(image, 0.0f);
            }
    }
}
