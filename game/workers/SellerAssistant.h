#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/player/ItemStack.h"
#include "game/production/Product.h"

#include <vector>

class Extractor;
class ExtractorsController;
class SellController;
class SellerAssistantManager;
class UnitAnimationController;
class UnitMovement;

// The AI seller: picks up bottles from a randomly chosen machine that has some, until its stack is
// full or no machine holds any, carries them to the counter, and waits at its idle point when
// there is nothing to carry.
class SellerAssistant : public ImprovedBehaviour
{
public:
    void Init(::SellController* counter, ::ExtractorsController* machines, SellerAssistantManager* sellerManager);
    void LateUpdate() override;
    void OnDestroy() override;

    void OnExtractorProduced(Extractor& extractor);
    void OnExtractorEmpty(Extractor& extractor);
    // A uniformly random ready machine becomes the active one; false (and none active) when none is ready.
    bool TryChooseExtractor();

    ItemStack<Product>& ProductStack() { return productStack; }
    Extractor* ActiveExtractor() const { return activeExtractor.Get(); }
    int ReadyCount() const { return static_cast<int>(readyExtractors.size()); }
    bool IsReady(const Extractor& extractor) const;
    // Busy from the first pick-up until it gives up and heads for its idle point.
    bool IsWorking() const;
    bool IsDelivering() const { return delivering; }
    bool IsInitialized() const { return initialized; }

    static void Reflect(Engine::TypeBuilder<SellerAssistant>& type);

private:
    struct ReadyExtractor
    {
        Engine::Ref<::Extractor> Machine;
        Engine::Subscription Empty;
    };

    void StartWork();
    void Forget(Extractor& extractor);
    Engine::Routine WorkCoroutine();

    Engine::Ref<UnitMovement> movement;
    ItemStack<Product> productStack;
    Engine::Ref<UnitAnimationController> animationController;

    Engine::Ref<::ExtractorsController> extractorsController;
    Engine::Ref<::SellController> sellController;
    Engine::RoutineHandle pickUpCoroutine;
    Engine::RoutineHandle homeCoroutine;
    std::vector<ReadyExtractor> readyExtractors;
    Engine::Ref<Extractor> activeExtractor;
    Engine::Ref<Engine::GameObject> waitPoint;
    bool delivering = false;
    bool initialized = false;
    Engine::Subscription producedSubscription;
};
