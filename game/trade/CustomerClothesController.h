#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"

#include <vector>

// Dresses a customer at random: one hat, one T-shirt, one pair of pants, and a bracelet half the
// time. Each garment's children are named after the bones they cover and ride on those bones,
// which the character model builds when it wakes.
class CustomerClothesController : public ImprovedBehaviour
{
public:
    void Awake() override;
    void Start() override;

    static void Reflect(Engine::TypeBuilder<CustomerClothesController>& type)
    {
        type.Field("hats", &CustomerClothesController::hats)
            .Field("tShirts", &CustomerClothesController::tShirts)
            .Field("pants", &CustomerClothesController::pants)
            .Field("braclets", &CustomerClothesController::braclets);
    }

private:
    void Wear(Engine::GameObject* garment);

    std::vector<Engine::Ref<Engine::GameObject>> hats;
    std::vector<Engine::Ref<Engine::GameObject>> tShirts;
    std::vector<Engine::Ref<Engine::GameObject>> pants;
    Engine::Ref<Engine::GameObject> braclets;
    std::vector<Engine::Ref<Engine::GameObject>> worn;
    bool dressed = false;
};
