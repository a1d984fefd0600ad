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
    // Takes everything off and dresses again at random, as a new customer is dressed: for a
    // customer that comes back from the pool.
    void Redress();

    // The garments now worn, in the order they were chosen.
    const std::vector<Engine::Ref<Engine::GameObject>>& Worn() const { return worn; }

    static void Reflect(Engine::TypeBuilder<CustomerClothesController>& type)
    {
        type.Field("hats", &CustomerClothesController::hats)
            .Field("tShirts", &CustomerClothesController::tShirts)
            .Field("pants", &CustomerClothesController::pants)
            .Field("braclets", &CustomerClothesController::braclets);
    }

private:
    struct Piece
    {
        Engine::Ref<Engine::GameObject> piece;
        Engine::Ref<Engine::GameObject> garment;
    };

    void Dress();
    void Undress();
    void Wear(Engine::GameObject* garment);

    std::vector<Engine::Ref<Engine::GameObject>> hats;
    std::vector<Engine::Ref<Engine::GameObject>> tShirts;
    std::vector<Engine::Ref<Engine::GameObject>> pants;
    Engine::Ref<Engine::GameObject> braclets;
    std::vector<Engine::Ref<Engine::GameObject>> worn;
    // Pieces moved onto the model's bones, with the garment each came from.
    std::vector<Piece> onBones;
    bool dressed = false;
    bool started = false;
};
