#pragma once

#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/workers/AssistantHireManager.h"

class ExtractorsController;
class SellController;
class SellerAssistant;

// Sells the level's seller assistant on its pay pad and remembers the hire and any partial payment.
class SellerAssistantManager : public AssistantHireManager
{
public:
    SellerAssistantManager() : AssistantHireManager(500) {}

    void Init(::SellController* counter, ::ExtractorsController* machines);

    SellerAssistant* Seller() const { return seller.Get(); }
    Engine::GameObject* WaitPoint() const { return waitPoint.Get(); }

    static void Reflect(Engine::TypeBuilder<SellerAssistantManager>& type);

protected:
    StoredValue<int>* RemainingPrice() const override;
    void OnAssistantHired() override;

private:
    void Load();

    Engine::Ref<SellerAssistant> seller;
    Engine::Ref<Engine::GameObject> waitPoint;
    Engine::Ref<::SellController> sellController;
    Engine::Ref<::ExtractorsController> extractorsController;
};
