#include "game/trade/Customer.h"

#include "engine/animation/Animator.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/tween/Tweens.h"
#include "game/core/foundation/Extensions.h"
#include "game/core/units/UnitMovement.h"
#include "game/production/Product.h"
#include "game/trade/CustomerAnimator.h"
#include "game/trade/CustomerClothesController.h"
#include "game/trade/CustomerManager.h"
#include "game/trade/CustomerUI.h"
#include "game/trade/SellController.h"
#include "game/trade/SellPoint.h"

void Customer::Reflect(Engine::TypeBuilder<Customer>& type)
{
    type.Field("moneySpawn", &Customer::moneySpawn)
        .Field("movement", &Customer::movement)
        .Field("productHolder", &Customer::productHolder)
        .Field("leaveDelay", &Customer::leaveDelay)
        .Field("customerUI", &Customer::customerUI)
        .Field("customerAnimator", &Customer::customerAnimator)
        .Field("productJumpDuration", &Customer::productJumpDuration)
        .Field("productJumpPower", &Customer::productJumpPower)
        .Field("productJumpEase", &Customer::productJumpEase);
}

void Customer::Init(CustomerManager* manager, SellController* seller, Taste taste)
{
    customerManager = manager;
    sellController = seller;
    tasteRequest = taste;
    sellPoint = seller != nullptr ? seller->GetSellPoint(taste) : nullptr;
    // Needs sellPoint from the line above; without one the customer neither queues nor walks.
    Register();
    if (UnitMovement* walker = movement.Get())
        walker->SetHighPriority();
    if (::CustomerUI* bubble = customerUI.Get())
        bubble->HideInstant();
}

void Customer::Register()
{
    ::SellPoint* point = sellPoint.Get();
    if (point == nullptr)
        return;
    point->RegisterCustomer(this);
    queueSubscription = Engine::Subscription(point->OnQueueUpdate, [this] { OnQueueUpdate(); });
    // Called directly so that the first walk starts without waiting for a later change in the
    // queue.
    OnQueueUpdate();
}

bool Customer::IsWalkingToPlace() const { return GetWorld().Routines().IsRunning(movementCoroutine); }

void Customer::OnQueueUpdate()
{
    // Only one walk may run at a time, otherwise two routines would steer the same walker to
    // different places.
    if (movementCoroutine.IsValid())
    {
        StopRoutine(movementCoroutine);
        // Drop the old destination and turn too, so the walk heads for the new place at once.
        if (UnitMovement* walker = movement.Get())
            walker->StopMovement();
    }
    movementCoroutine = {};
    movementCoroutine = StartRoutine(GoToWaitPoint());
}

Engine::Routine Customer::GoToWaitPoint()
{
    ::SellPoint* point = sellPoint.Get();
    UnitMovement* walker = movement.Get();
    if (point == nullptr || walker == nullptr)
        co_return;
    // The place is read once for each walk; if the queue shifts, OnQueueUpdate starts a new walk
    // that asks again.
    glm::vec3 place = point->GetWaitPoint(this);
    co_await walker->GoToPoint(place, glm::vec3(0.0f));
    if (sellPoint.Get() == nullptr)
        co_return;
    // The height difference is removed so that the customer turns level and does not tilt towards
    // a higher or lower counter.
    glm::vec3 toCounter = Extensions::WithY(sellPoint->GetTransform().Position() - GetTransform().Position(), 0.0f);
    co_await walker->FaceDirection(toCounter);
    // Stand still at the place: neighbours in the queue would otherwise nudge the customer about.
    if (Engine::NavMeshAgent* agent = walker->Agent())
        agent->SetIsStopped(true);
    // Cleared before the report: if that call leads to a queue update, OnQueueUpdate would
    // otherwise stop the very routine that is making it.
    movementCoroutine = {};
    if (::SellPoint* live = sellPoint.Get())
        live->OnCustomerCome(this);
}

Engine::Routine Customer::BuyProduct(Product* product)
{
    // Dropping the subscription comes first, so later queue changes cannot send a served customer
    // back to a waiting place.
    queueSubscription = Engine::Subscription();
    // With no product nothing is paid or carried, but the customer still waits and leaves.
    if (product != nullptr)
    {
        if (SellController* seller = sellController.Get())
        {
            Engine::GameObject* spawn = moneySpawn.Get();
            seller->AddMoney(product->Price(), spawn != nullptr ? spawn->GetTransform().Position() : GetTransform().Position());
        }
        heldProduct = product;
        Engine::Transform& bottle = product->GetTransform();
        Engine::GameObject* holder = productHolder.Get();
        bottle.SetParent(holder != nullptr ? &holder->GetTransform() : &GetTransform(), true);
        // Old tweens on the product are ended before the jump and turn begin, so the two sets do
        // not pull it in different directions.
        Engine::Tweens::Kill(&product->GetGameObject());
        Engine::Tweens::LocalJump(bottle, glm::vec3(0.0f), productJumpPower, 1, productJumpDuration)->SetEase(productJumpEase);
        Engine::Tweens::LocalRotate(bottle, glm::quat(1, 0, 0, 0), productJumpDuration)->SetEase(productJumpEase);
    }
    // The delay counts from the start of the jump, not its end, so a leaveDelay shorter than
    // productJumpDuration has the customer leaving while the product is in the air.
    co_await Engine::WaitSeconds{leaveDelay};
    StartRoutine(Leave());
}

Engine::Routine Customer::Leave()
{
    leaving = true;
    UnitMovement* walker = movement.Get();
    CustomerManager* manager = customerManager.Get();
    if (walker != nullptr)
    {
        // Replaces the high priority given in Init, which was meant for the way to the queue.
        walker->SetRandomPriority();
        if (manager != nullptr)
            co_await walker->GoToPoint(manager->ExitPoint(), glm::vec3(0.0f));
    }
    // Raised even without a walker or manager; in that case it comes at once, with no walk to the
    // exit.
    OnExit.Invoke(*this);
}

void Customer::ShowRequest()
{
    if (::CustomerUI* bubble = customerUI.Get())
    {
        bubble->SetRequestIcon(tasteRequest);
        bubble->Show();
    }
}

void Customer::HideRequest()
{
    if (::CustomerUI* bubble = customerUI.Get())
        bubble->Hide();
}

void Customer::LateUpdate()
{
    CustomerAnimator* animator = customerAnimator.Get();
    UnitMovement* walker = movement.Get();
    Engine::NavMeshAgent* agent = walker != nullptr ? walker->Agent() : nullptr;
    if (animator == nullptr || agent == nullptr)
        return;
    glm::vec3 velocity = agent->Velocity();
    // This is the squared speed, which saves a square root: a speed of 2 is passed as 4, so
    // anything compared with it must be squared too.
    animator->SetWalkAnim(glm::dot(velocity, velocity));
}

void Customer::ResetForReuse()
{
    queueSubscription = Engine::Subscription();
    movementCoroutine = {};
    heldProduct = nullptr;
    leaving = false;
    sellPoint = nullptr;
    sellController = nullptr;
    customerManager = nullptr;
    tasteRequest = Taste::Green;
    Engine::Tweens::Kill(&GetGameObject());
    if (auto* clothes = GetComponent<CustomerClothesController>())
        clothes->Redress();
    if (CustomerAnimator* animator = customerAnimator.Get())
        if (Engine::Animator* unit = animator->UnitAnimator())
            unit->ResetToDefaults();
    if (UnitMovement* walker = movement.Get())
        if (Engine::NavMeshAgent* agent = walker->Agent())
            agent->ClearMotion();
    if (::CustomerUI* bubble = customerUI.Get())
        bubble->HideInstant();
}
