#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

class ICoinsFlight;

namespace Morvane::UI
{
    // A score that counts up in its label and is then credited as coins, flown to the counter.
    class UILevelScore : public Engine::Component
    {
    public:
        float TextScore() const { return textScore; }
        void SetTextScore(float value);
        float Score() const { return score; }

        void AddScore(float value) { SetScore(score + value); }
        virtual void SetScore(float value);
        virtual void ResetScore();
        virtual void ResetScoreText();
        // Counts up to the score after delay seconds of game time, then credits it.
        void AnimateScore(float delay);
        // Credits at once every award whose count-up has not finished (the screen is going away).
        void CreditPending();
        void SetCoinsFlight(ICoinsFlight* flight, Engine::Component* owner);

        template <class T>
        static void ReflectScore(Engine::TypeBuilder<T>& type)
        {
            type.Field("scoreText", &UILevelScore::scoreText)
                .Field("scoreImage", &UILevelScore::scoreImage)
                .Field("scoreTextFormat", &UILevelScore::scoreTextFormat)
                .Field("scoreAnimationTime", &UILevelScore::scoreAnimationTime)
                .Field("flightCoins", &UILevelScore::flightCoins);
        }
        static void Reflect(Engine::TypeBuilder<UILevelScore>& type) { ReflectScore(type); }

    protected:
        // One AnimateScore call: the score it reads after its delay. SetScore right after the call
        // (as the screens do) belongs to it, so a later call cannot change what an earlier one pays.
        struct Award
        {
            bool valueSet = false;
            bool read = false;  // the count-up has started with value
            float value = 0.0f;
            bool paid = false;
        };

        virtual Engine::Routine AnimationCoroutine(float delay, std::shared_ptr<Award> award);
        void Credit(const std::shared_ptr<Award>& award);
        std::string Formatted(float value, const std::string& format) const;

        Engine::Ref<Engine::Text> scoreText;
        Engine::Ref<Engine::GameObject> scoreImage;
        std::string scoreTextFormat = "F1";
        float scoreAnimationTime = 1.0f;
        int flightCoins = 10;
        float score = 0.0f;
        float textScore = 0.0f;

    private:
        std::vector<std::shared_ptr<Award>> awards;
        Engine::Ref<Engine::Component> flightOwner;
        ICoinsFlight* coinsFlight = nullptr;
    };
}
