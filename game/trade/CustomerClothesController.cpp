/*
 * Picks a random outfit in two steps: Awake chooses and activates garments, Start hangs their
 * pieces on the character's bones. The list of chosen garments carries the result from one step to
 * the other, and attaching waits for Start because the bones must exist by then.
 */
#include "game/trade/CustomerClothesController.h"

#include "engine/core/GameObject.h"
#include "engine/render/CharacterKit.h"
#include "game/core/foundation/Extensions.h"
#include "game/visuals/CharacterModel.h"

#include <string>

void CustomerClothesController::Awake()
{
    if (dressed)
        return;
    dressed = true;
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
    for (const auto& held : worn)
        Wear(held.Get());
}

// Matches the garment's direct children to bones by name; a child with no matching bone stays
// under the garment, and without a garment or a model nothing moves.
void CustomerClothesController::Wear(Engine::GameObject* garment)
{
    auto* character = GetGameObject().GetComponent<CharacterModel>();
    Engine::GameObject* model = character != nullptr ? character->Model() : nullptr;
    if (garment == nullptr || model == nullptr)
        return;
    // Copy the list first: moving a piece onto its bone changes the garment's children.
    std::vector<Engine::Transform*> pieces = garment->GetTransform().Children();
    for (Engine::Transform* piece : pieces)
        if (Engine::Transform* bone = Engine::CharacterKit::FindBone(*model, piece->GetGameObject().Name()))
            piece->SetParent(bone, false);
}
