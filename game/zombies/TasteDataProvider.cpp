/*
 * Turns the configured list of taste entries into an ordered lookup without duplicates and answers
 * queries by taste from it. The lookup is built by Init or by the first query that needs it, and
 * the same step scales the three draw weights. Random tastes come from one uniform draw compared
 * with the running total of those weights, whether or not the catalogue lists the taste drawn.
 */
#include "game/zombies/TasteDataProvider.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Engine
{
    // Only taste is required: a key left out keeps the value already in out, and an unknown key
    // fails the entry.
    bool FieldCodec<TasteDataProvider::TasteData>::Read(const nlohmann::json& value, TasteDataProvider::TasteData& out,
                                                        FieldContext& context)
    {
        if (!value.is_object())
            return context.Error = "a taste entry is an object with taste, material, price and sprite", false;
        if (!value.contains("taste"))
            return context.Error = "a taste entry needs \"taste\"", false;
        for (const auto& [key, item] : value.items())
        {
            bool ok = true;
            if (key == "taste")
                ok = FieldCodec<Taste>::Read(item, out.taste, context);
            else if (key == "material")
                ok = FieldCodec<std::shared_ptr<const MaterialData>>::Read(item, out.material, context);
            else if (key == "price")
                ok = FieldCodec<int>::Read(item, out.price, context);
            else if (key == "sprite")
                ok = FieldCodec<std::string>::Read(item, out.sprite, context);
            else
                return context.Error = "unknown key '" + key + "' in a taste entry", false;
            // Puts the key in front of the nested codec's message, so the error shows which field
            // failed.
            if (!ok)
                return context.Error = key + ": " + context.Error, false;
        }
        return true;
    }
}

void TasteDataProvider::Reflect(Engine::TypeBuilder<TasteDataProvider>& type)
{
    type.Field("tastesData", &TasteDataProvider::tastesData)
        .Field("commonProbability", &TasteDataProvider::commonProbability)
        .Field("rareProbability", &TasteDataProvider::rareProbability)
        .Field("epicProbability", &TasteDataProvider::epicProbability);
}

void TasteDataProvider::Init()
{
    // Starting empty lets Init run again without counting its own earlier entries as duplicates.
    tasteDataDictionary.clear();
    for (const TasteData& entry : tastesData)
    {
        bool listed = false;
        for (const auto& [taste, data] : tasteDataDictionary)
            listed = listed || taste == entry.taste;
        if (listed)
        {
            Engine::Log::Error(std::string("TasteDataProvider - taste ") + TasteName(entry.taste) +
                               " is listed twice; the first entry is used");
            continue;
        }
        tasteDataDictionary.emplace_back(entry.taste, entry);
    }
    // The three weights always add up to one.
    float sum = commonProbability + rareProbability + epicProbability;
    // Weights of 6, 3 and 1 become 0.6, 0.3 and 0.1; a sum of zero or less leaves them as they
    // are.
    if (sum > 0.0f)
    {
        commonProbability /= sum;
        rareProbability /= sum;
        epicProbability /= sum;
    }
    built = true;
}

void TasteDataProvider::EnsureBuilt()
{
    if (!built)
        Init();
}

// The result points into tasteDataDictionary, so it must not be kept across another Init.
const TasteDataProvider::TasteData* TasteDataProvider::Find(Taste taste, const char* what)
{
    EnsureBuilt();
    for (const auto& [key, data] : tasteDataDictionary)
        if (key == taste)
            return &data;
    Engine::Log::Error(std::string("TasteDataProvider - no entry for taste ") + TasteName(taste) + " (asked for its " + what + ")");
    return nullptr;
}

std::shared_ptr<const MaterialData> TasteDataProvider::GetMaterial(Taste taste)
{
    const TasteData* data = Find(taste, "material");
    return data != nullptr ? data->material : nullptr;
}

int TasteDataProvider::GetPrice(Taste taste)
{
    const TasteData* data = Find(taste, "price");
    return data != nullptr ? data->price : 0;
}

std::string TasteDataProvider::GetSprite(Taste taste)
{
    const TasteData* data = Find(taste, "sprite");
    return data != nullptr ? data->sprite : std::string();
}

int TasteDataProvider::GetLevel(Taste taste)
{
    // Searches without Find, so an unlisted taste gives -1 and logs no error.
    EnsureBuilt();
    for (size_t i = 0; i < tasteDataDictionary.size(); ++i)
        if (tasteDataDictionary[i].first == taste)
            return static_cast<int>(i);
    return -1;
}

Taste TasteDataProvider::TasteForDraw(float r) const
{
    if (r < commonProbability)
        return Taste::Green;
    // With weights 0.6, 0.3 and 0.1, a draw of 0.75 misses the first band but lies below 0.9,
    // giving Blue.
    if (r < commonProbability + rareProbability)
        return Taste::Blue;
    return Taste::Yellow;
}

Taste TasteDataProvider::GenerateTaste()
{
    // TasteForDraw uses the weights as they stand, so they have to be scaled before the draw.
    EnsureBuilt();
    return TasteForDraw(GetWorld().GetRandom().Value());
}
