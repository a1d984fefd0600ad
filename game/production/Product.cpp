#include "game/production/Product.h"

#include "engine/core/World.h"
#include "game/core/flow/LevelContext.h"
#include "game/zombies/TasteDataProvider.h"

#include <cfenv>
#include <cmath>

void Product::Reflect(Engine::TypeBuilder<Product>& type)
{
    type.Field("coloredMesh", &Product::coloredMesh).Field("price", &Product::price).Field("taste", &Product::taste);
}

int Product::PriceFor(int basePrice, float priceMultiplier)
{
    float raw = static_cast<float>(basePrice) * priceMultiplier;
    // nearbyint follows the current rounding mode; ties must go to even whatever a caller set.
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    float rounded = std::nearbyint(raw);
    std::fesetround(mode);
    return static_cast<int>(rounded);
}

void Product::Init(::Taste productTaste, float priceMultiplier)
{
    LevelContext* level = LevelContext::Of(GetWorld());
    Init(productTaste, priceMultiplier, level != nullptr ? level->Tastes() : nullptr);
}

void Product::Init(::Taste productTaste, float priceMultiplier, TasteDataProvider* tastes)
{
    taste = productTaste;
    // Set before the early returns, so a missing material does not affect the price. Without a
    // catalogue the base is 0, the price is 0 and the meshes keep their materials.
    price = PriceFor(tastes != nullptr ? tastes->GetPrice(productTaste) : 0, priceMultiplier);
    if (tastes == nullptr)
        return;
    std::shared_ptr<const MaterialData> material = tastes->GetMaterial(productTaste);
    if (!material)
        return;
    std::shared_ptr<Engine::Material> shared = material->Shared();
    for (const auto& renderer : coloredMesh)
        if (Engine::MeshRenderer* live = renderer.Get())
            live->SetSharedMaterial(shared);
}
