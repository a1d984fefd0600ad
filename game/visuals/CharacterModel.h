#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"

#include <string>

// Builds a blocky character from the character kit under its object when it wakes, and lets the
// animator above it bind the new bones.
class CharacterModel : public Engine::Component
{
public:
    void Awake() override;
    Engine::GameObject* Model() const { return model.Get(); }
    float Height() const { return height; }
    float Bulk() const { return bulk; }

    static void Reflect(Engine::TypeBuilder<CharacterModel>& type)
    {
        type.Field("zombie", &CharacterModel::zombie)
            .Field("height", &CharacterModel::height)
            .Field("bulk", &CharacterModel::bulk)
            .Field("shirt", &CharacterModel::shirt)
            .Field("pants", &CharacterModel::pants)
            .Field("skin", &CharacterModel::skin)
            .Field("hair", &CharacterModel::hair);
    }

private:
    bool zombie = false;
    float height = 1.8f;
    float bulk = 1.0f;
    Engine::Color shirt{0.25f, 0.55f, 0.95f, 1.0f};
    Engine::Color pants{0.2f, 0.22f, 0.35f, 1.0f};
    Engine::Color skin{0.96f, 0.78f, 0.62f, 1.0f};
    Engine::Color hair{0.3f, 0.18f, 0.1f, 1.0f};
    Engine::Ref<Engine::GameObject> model;
};
