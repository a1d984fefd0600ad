#pragma once

#include "engine/core/Component.h"
#include "engine/scene/AssetField.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/types/Taste.h"
#include "game/visuals/MaterialData.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The level's taste catalogue: product material, base price and icon per taste. A taste's level
// is its position in the catalogue.
class TasteDataProvider : public Engine::Component
{
public:
    struct TasteData
    {
        Taste taste = Taste::Green;
        std::shared_ptr<const MaterialData> material;
        int price = 0;
        std::string sprite;
    };

    void Init();
    std::shared_ptr<const MaterialData> GetMaterial(Taste taste);
    int GetPrice(Taste taste);
    std::string GetSprite(Taste taste);
    // The taste's position in the catalogue, or -1 when it has none.
    int GetLevel(Taste taste);
    Taste GenerateTaste();
    // The taste a uniform draw r in [0, 1] picks; each band's upper bound belongs to the next band.
    Taste TasteForDraw(float r) const;

    float CommonProbability() const { return commonProbability; }
    float RareProbability() const { return rareProbability; }
    float EpicProbability() const { return epicProbability; }

    static void Reflect(Engine::TypeBuilder<TasteDataProvider>& type);

private:
    const TasteData* Find(Taste taste, const char* what);
    void EnsureBuilt();

    std::vector<TasteData> tastesData;
    float commonProbability = 0.6f;
    float rareProbability = 0.3f;
    float epicProbability = 0.1f;
    // Lookup in catalogue order; a handful of entries, so a list beats a map.
    std::vector<std::pair<Taste, TasteData>> tasteDataDictionary;
    bool built = false;
};

namespace Engine
{
    template <>
    struct FieldCodec<TasteDataProvider::TasteData>
    {
        static bool Read(const nlohmann::json& value, TasteDataProvider::TasteData& out, FieldContext& context);
    };
}
