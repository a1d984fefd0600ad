#include "game/trade/CustomerClothesController.h"

#include "engine/core/GameObject.h"
#include "engine/render/CharacterKit.h"
#include "game/core/foundation/Extensions.h"
#include "game/visuals/CharacterModel.h"

#include <string>

namespace
{
    // Room for the most a customer can wear, so dressing again allocates nothing.
    constexpr size_t MostGarments = 4;
    constexpr size_t MostPieces = 16;
}

void CustomerClothesController::Awake()
{
    if (dressed)
        return;
    dressed = true;
    worn.reserve(MostGarments);
    onBones.reserve(MostPieces);
    Dress();
}

void CustomerClothesController::Dress()
{
    worn.clear();
    for (const auto* list : {&hats, &tShirts, &pants})
    {
        Engine::Ref<Engine::GameObject> chosen = Extensions::GetRandom(*list);
        if (Engine::GameObject* garment = chosen.Get())
        {
            garment->SetActive(true);
            worn.push_back(chosen);
        }
    }
    if (Extensions::RandomBool(0.5f))
        if (Engine::GameObject* bracelet = braclets.Get())
        {
            bracelet->SetActive(true);
            worn.emplace_back(bracelet);
        }
}

void CustomerClothesController::Start()
{
    started = true;
    for (const auto& held : worn)
        Wear(held.Get());
}

void CustomerClothesController::Redress()
{
    Undress();
    Dress();
    // Before its first Start the pieces go onto the bones there, as for a new customer.
    if (started)
        for (const auto& held : worn)
            Wear(held.Get());
}

void CustomerClothesController::Undress()
{
    for (const Piece& moved : onBones)
        if (Engine::GameObject* piece = moved.piece.Get())
            if (Engine::GameObject* garment = moved.garment.Get())
                piece->GetTransform().SetParent(&garment->GetTransform(), false);
    onBones.clear();
    for (const auto& held : worn)
        if (Engine::GameObject* garment = held.Get())
            garment->SetActive(false);
    worn.clear();
}

void CustomerClothesController::Wear(Engine::GameObject* garment)
{
    auto* character = GetGameObject().GetComponent<CharacterModel>();
    Engine::GameObject* model = character != nullptr ? character->Model() : nullptr;
    if (garment == nullptr || model == nullptr)
        return;
    // From the back: moving a piece onto its bone takes it out of the garment's children.
    const auto& pieces = garment->GetTransform().Children();
    for (size_t i = pieces.size(); i-- > 0;)
    {
        Engine::Transform* piece = pieces[i];
        if (Engine::Transform* bone = Engine::CharacterKit::FindBone(*model, piece->GetGameObject().Name()))
        {
            onBones.push_back(Piece{Engine::Ref<Engine::GameObject>(&piece->GetGameObject()), Engine::Ref<Engine::GameObject>(garment)});
            piece->SetParent(bone, false);
        }
    }
}
