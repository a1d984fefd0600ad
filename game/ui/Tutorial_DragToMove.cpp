#include "game/ui/Tutorial_DragToMove.h"

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace Morvane::UI
{
    std::vector<glm::vec2> Tutorial_DragToMove::BernoulliLemniscate(float focalDistance)
    {
        const float scale = std::sqrt(2.0f) * focalDistance;
        std::vector<glm::vec2> points;
        // Counted steps, so rounding never adds or drops the last point (0, 0.1, ... 6.2).
        for (int step = 0; step * 0.1f <= 6.21f; ++step)
        {
            const float t = static_cast<float>(step) * 0.1f;
            const float sine = std::sin(t);
            const float cosine = std::cos(t);
            const float denominator = 1.0f + sine * sine;
            points.emplace_back(scale * cosine / denominator, scale * sine * cosine / denominator);
        }
        return points;
    }

    glm::vec2 Tutorial_DragToMove::PlaceOf(const Engine::GameObject& object)
    {
        if (auto* rect = object.GetComponent<Engine::RectTransform>())
            return rect->AnchoredPosition;
        glm::vec3 local = object.GetTransform().LocalPosition();
        return {local.x, local.y};
    }

    glm::vec2 Tutorial_DragToMove::HandPosition() const
    {
        Engine::GameObject* object = hand.Get();
        return object != nullptr ? PlaceOf(*object) : glm::vec2(0.0f);
    }

    void Tutorial_DragToMove::SetHandPosition(glm::vec2 position)
    {
        Engine::GameObject* object = hand.Get();
        if (object == nullptr)
            return;
        if (auto* rect = object->GetComponent<Engine::RectTransform>())
        {
            rect->AnchoredPosition = position;
            return;
        }
        glm::vec3 local = object->GetTransform().LocalPosition();
        object->GetTransform().SetLocalPosition({position.x, position.y, local.z});
    }

    void Tutorial_DragToMove::Play()
    {
        TutorialItem::Play();
        if (hand.Get() == nullptr)
            return;
        if (!restKnown)
        {
            rest = HandPosition();
            restKnown = true;
        }
        float focal = 0.0f;
        if (leftInfinityCenter.Get() != nullptr && rightInfinityCenter.Get() != nullptr)
            focal = 0.5f * glm::distance(PlaceOf(*leftInfinityCenter.Get()), PlaceOf(*rightInfinityCenter.Get()));
        path = BernoulliLemniscate(focal);
        for (glm::vec2& point : path)
            point += rest;
        if (moving.IsValid())
            StopRoutine(moving);
        moving = StartRoutine(Move());
    }

    Engine::Routine Tutorial_DragToMove::Move()
    {
        if (path.empty())
            co_return;
        const float segment = moveTime / static_cast<float>(path.size());
        SetHandPosition(path.front());
        for (size_t next = 1;; next = (next + 1) % path.size())
        {
            const glm::vec2 from = HandPosition();
            const glm::vec2 to = path[next];
            float elapsed = 0.0f;
            do
            {
                co_await Engine::WaitFrame{};
                elapsed += GetWorld().GetTime().DeltaTime();
                SetHandPosition(glm::mix(from, to, segment > 0.0f ? std::min(elapsed / segment, 1.0f) : 1.0f));
            } while (elapsed < segment);
        }
    }

    void Tutorial_DragToMove::Stop()
    {
        if (moving.IsValid())
            StopRoutine(moving);
        moving = {};
        if (restKnown)
            SetHandPosition(rest);
        TutorialItem::Stop();
    }
}
