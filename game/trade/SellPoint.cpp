/*
 * Matches bottles with queued customers. A sale starts when the head customer arrives or, if the
 * stack was empty then, when the next bottle is added; both ways lead to the SellProduct routine,
 * which takes one bottle and one customer and waits for the purchase to end. Queue entries can go
 * null when a customer disappears, so the code skips or erases such entries before it relies on
 * the front.
 */
#include "game/trade/SellPoint.h"

#include "engine/core/World.h"
#include "game/trade/Customer.h"

#include <algorithm>

void SellPoint::Reflect(Engine::TypeBuilder<SellPoint>& type)
{
    type.Field("sellTaste", &SellPoint::sellTaste)
        .Field("productStack", &SellPoint::productStack)
        .Field("queueOrigin", &SellPoint::queueOrigin)
        .Field("queueInterval", &SellPoint::queueInterval);
}

void SellPoint::AddProduct(Product* product)
{
    if (product == nullptr)
        return;
    // The bottle goes in before the event, because a waiting sell point reacts to OnSupplied by
    // looking for it on the stack.
    productStack.AddItem(product);
    OnSupplied.Invoke();
}

void SellPoint::RegisterCustomer(Customer* newCustomer)
{
    if (newCustomer == nullptr)
        return;
    if (waitingQueue.capacity() == 0)
        waitingQueue.reserve(8);
    waitingQueue.emplace_back(newCustomer);
}

void SellPoint::ForgetGone()
{
    std::erase_if(waitingQueue, [](const Engine::Ref<Customer>& held) { return held.Get() == nullptr; });
}

Customer* SellPoint::Head() const
{
    for (const auto& held : waitingQueue)
        if (Customer* customer = held.Get())
            return customer;
    return nullptr;
}

void SellPoint::OnCustomerCome(Customer* customer)
{
    if (customer != nullptr && customer == Head())
        TrySellProduct();
}

void SellPoint::TrySellProduct()
{
    productStack.Compact();
    if (!productStack.IsEmpty())
    {
        StartRoutine(SellProduct());
        return;
    }
    OnEmpty.Invoke(*this);
    waitingForSupply = true;
    // Assigning replaces an earlier wait, so one supply never serves twice.
    delayedSellSubscription = Engine::Subscription(OnSupplied, [this] { DelayedSell(); });
    if (Customer* head = Head())
        head->ShowRequest();
}

void SellPoint::DelayedSell()
{
    // Ends the wait first, so that bottles arriving during this sale do not trigger DelayedSell
    // again.
    delayedSellSubscription = Engine::Subscription();
    waitingForSupply = false;
    if (Customer* head = Head())
        head->HideRequest();
    StartRoutine(SellProduct());
}

Engine::Routine SellPoint::SellProduct()
{
    productStack.Compact();
    ForgetGone();
    // With customers left, the stack must be the empty one, so TrySellProduct takes its waiting
    // branch instead of starting this routine over.
    if (productStack.IsEmpty() || waitingQueue.empty())
    {
        // Someone else took the last bottle or the buyer is gone: wait for the next head or supply.
        if (!waitingQueue.empty())
            TrySellProduct();
        co_return;
    }
    // A count, not a flag: the buyer leaves the queue before its purchase ends, so the next head
    // can start another sale meanwhile.
    ++selling;
    Product* product = productStack.RemoveItem();
    Engine::Ref<Customer> buyer = waitingQueue.front();
    waitingQueue.erase(waitingQueue.begin());
    if (Customer* customer = buyer.Get())
    {
        Engine::RoutineHandle buying = customer->StartRoutine(customer->BuyProduct(product));
        co_await Engine::WaitRoutine{buying};
    }
    --selling;
    OnQueueUpdate.Invoke();
}

glm::vec3 SellPoint::GetWaitPoint(const Customer* customer) const
{
    Engine::GameObject* origin = queueOrigin.Get();
    const Engine::Transform& place = origin != nullptr ? origin->GetTransform() : GetTransform();
    auto found = std::find_if(waitingQueue.begin(), waitingQueue.end(),
                              [customer](const Engine::Ref<Customer>& held) { return held.Get() == customer; });
    // The third customer has index 2 and, at the default interval of 1.5, stands 3 units from the
    // origin. A customer not in the queue gets the place behind the last entry.
    float index = static_cast<float>(found - waitingQueue.begin());
    return place.Position() + place.Forward() * queueInterval * index;
}
