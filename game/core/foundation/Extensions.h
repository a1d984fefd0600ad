#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Engine
{
    class MeshRenderer;
}

// Small static helpers shared by the whole game.
class Extensions
{
public:
    static void SetActive(Engine::GameObject* object)
    {
        if (object != nullptr)
            object->SetActive(true);
    }
    static void SetInactive(Engine::GameObject* object)
    {
        if (object != nullptr)
            object->SetActive(false);
    }
    static void SetActive(Engine::Component* component)
    {
        if (component != nullptr)
            component->GetGameObject().SetActive(true);
    }
    static void SetInactive(Engine::Component* component)
    {
        if (component != nullptr)
            component->GetGameObject().SetActive(false);
    }

    static Engine::Color WithAlpha(Engine::Color color, float alpha)
    {
        color.a = alpha;
        return color;
    }
    static glm::vec3 WithY(glm::vec3 vector, float y)
    {
        vector.y = y;
        return vector;
    }

    // Compared as a signed 32-bit value, so layer 31 (the sign bit) never counts as included.
    static bool Includes(int32_t mask, int layer)
    {
        int32_t bit = static_cast<int32_t>(static_cast<uint32_t>(1) << (layer & 31));
        return (mask & bit) > 0;
    }

    static bool RandomBool(float probability);
    // Whether any active camera sees the renderer on the current screen (portrait 9:16 before
    // the screen has a size). Works headless: it is a frustum test, not last frame's draw list.
    static bool SeenByAnyCamera(const Engine::MeshRenderer& renderer);

    template <class Collection>
    static auto GetRandom(const Collection& collection) -> std::remove_cvref_t<decltype(*std::begin(collection))>
    {
        using Element = std::remove_cvref_t<decltype(*std::begin(collection))>;
        size_t count = static_cast<size_t>(std::distance(std::begin(collection), std::end(collection)));
        if (count == 0)
            return Element{};
        int index = Rng().Range(0, static_cast<int>(count));
        return *std::next(std::begin(collection), index);
    }

    // Uniform between x and y.
    static float GetRandom(glm::vec2 range) { return Rng().Range(range.x, range.y); }

    // Fisher-Yates in place; draws from the world's generator so a seeded run repeats.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list)
    {
        Engine::Random generator(Rng().NextSeed());
        for (size_t n = list.size(); n >= 2; --n)
        {
            size_t k = static_cast<size_t>(generator.Range(0, static_cast<int>(n)));
            std::swap(list[n - 1], list[k]);
        }
        return list;
    }

    static void SetToParent(Engine::Transform& transform, Engine::Transform* parent)
    {
        transform.SetParent(parent);
        transform.SetLocalPosition(glm::vec3(0.0f));
        transform.SetLocalRotation(glm::quat(1, 0, 0, 0));
    }

    // Starts every routine on the component now; the returned routine ends when all have ended.
    static Engine::Routine WaitAll(Engine::Component* owner, std::vector<Engine::Routine> routines);

private:
    static Engine::Random& Rng();
};
