#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/EaseField.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/types/Taste.h"

class CustomerAnimator;
class CustomerManager;
class CustomerUI;
class Product;
class SellController;
class SellPoint;
class UnitMovement;

// A walking buyer of one taste: queues at that taste's sell point, waits as long as it takes,
// pays, carries the bottle to the exit and is replaced there.
class Customer : public ImprovedBehaviour
{
public:
    Engine::Event<Customer&> OnExit;

    void Init(CustomerManager* customerManager, SellController* sellController, Taste taste);
    void Register();
    void OnQueueUpdate();
    Engine::Routine GoToWaitPoint();
    // Run by the sell point, which has already taken this customer out of its queue.
    Engine::Routine BuyProduct(Product* product);
    Engine::Routine Leave();
    void ShowRequest();
    void HideRequest();
    void LateUpdate() override;
    // Wipes what the last visit left (bottle, queue, walk, clothes, pose, bubble) on a customer
    // back from the pool, before it is switched on again.
    void ResetForReuse();

    Taste TasteRequest() const { return tasteRequest; }
    ::SellPoint* SellPoint() const { return sellPoint.Get(); }
    Product* HeldProduct() const { return heldProduct.Get(); }
    ::CustomerUI* CustomerUI() const { return customerUI.Get(); }
    UnitMovement* Movement() const { return movement.Get(); }
    bool IsWalkingToPlace() const;
    bool IsLeaving() const { return leaving; }
    float LeaveDelay() const { return leaveDelay; }

    static void Reflect(Engine::TypeBuilder<Customer>& type);

private:
    Engine::Ref<Engine::GameObject> moneySpawn;
    Engine::Ref<UnitMovement> movement;
    Engine::Ref<Engine::GameObject> productHolder;
    float leaveDelay = 1.0f;
    Engine::Ref<::CustomerUI> customerUI;
    Engine::Ref<CustomerAnimator> customerAnimator;
    float productJumpDuration = 0.5f;
    float productJumpPower = 1.0f;
    Engine::Ease productJumpEase = Engine::Ease::InOutCubic;

    Taste tasteRequest = Taste::Green;
    Engine::Ref<::SellPoint> sellPoint;
    Engine::Ref<SellController> sellController;
    Engine::Ref<CustomerManager> customerManager;
    Engine::RoutineHandle movementCoroutine;
    Engine::Subscription queueSubscription;
    Engine::Ref<Product> heldProduct;
    bool leaving = false;
};
