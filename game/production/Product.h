#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/types/Taste.h"

#include <vector>

class TasteDataProvider;

// A juice bottle: made by an extractor, carried from stack to stack and sold. Its price is fixed
// when it is made, so later income upgrades leave it as it is.
class Product : public ImprovedBehaviour
{
public:
    // Uses the level's taste catalogue for the base price and the bottle's colour.
    void Init(Taste taste, float priceMultiplier);
    void Init(Taste taste, float priceMultiplier, TasteDataProvider* tastes);

    ::Taste Taste() const { return taste; }
    int Price() const { return price; }

    // Base price times the multiplier in single precision, rounded half to even (7.5 -> 8, 4.5 -> 4).
    static int PriceFor(int basePrice, float priceMultiplier);

    static void Reflect(Engine::TypeBuilder<Product>& type);

private:
    std::vector<Engine::Ref<Engine::MeshRenderer>> coloredMesh;
    int price = 0;
    ::Taste taste = ::Taste::Green;
};
