#include "game/workers/SellerAssistant.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/core/units/UnitAnimationController.h"
#include "game/core/units/UnitMovement.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorsController.h"
#include "game/trade/SellController.h"
#include "game/workers/SellerAssistantManager.h"

void SellerAssistant::Reflect(Engine::TypeBuilder<SellerAssistant>& type)
{
    type.Field("movement", &SellerAssistant::movement)
        .Field("productStack", &SellerAssistant::productStack)
        .Field("animationController", &SellerAssistant::animationController);
}

void SellerAssistant::Init(::SellController* counter, ::ExtractorsController* machines, SellerAssistantManager* sellerManager)
{
    initialized = true;
    sellController = Engine::Ref<::SellController>(counter);
    extractorsController = Engine::Ref<::ExtractorsController>(machines);
    readyExtractors.reserve(8);
    if (::ExtractorsController* machines = extractorsController.Get())
        producedSubscription =
            Engine::Subscription(machines->OnExtractorProduced, [this](Extractor& extractor) { OnExtractorProduced(extractor); });
    waitPoint = Engine::Ref<Engine::GameObject>(sellerManager != nullptr ? sellerManager->WaitPoint() : nullptr);
}

void SellerAssistant::OnDestroy()
{
    producedSubscription.Release();
    readyExtractors.clear();
}

bool SellerAssistant::IsWorking() const { return GetWorld().Routines().IsRunning(pickUpCoroutine); }

bool SellerAssistant::IsReady(const Extractor& extractor) const
{
    for (const ReadyExtractor& ready : readyExtractors)
        if (ready.Machine.Get() == &extractor)
            return true;
    return false;
}

void SellerAssistant::OnExtractorProduced(Extractor& extractor)
{
    // A machine that produces again while listed is not added twice, which keeps one entry and one
    // empty-subscription per machine.
    if (!IsReady(extractor))
        readyExtractors.push_back(
            {Engine::Ref<Extractor>(&extractor),
             Engine::Subscription(extractor.OnExtractorEmpty, [this](Extractor& emptied) { OnExtractorEmpty(emptied); })});
    // A running errand is left alone, as it finds the new entry at its next choice of machine.
    if (!IsWorking())
        StartWork();
}

void SellerAssistant::Forget(Extractor& extractor)
{
    // Erasing an entry also destroys the subscription stored in it. Entries whose machine no
    // longer exists are swept out in the same pass.
    std::erase_if(readyExtractors, [&extractor](const ReadyExtractor& ready)
                  { return ready.Machine.Get() == &extractor || ready.Machine.Get() == nullptr; });
}

void SellerAssistant::OnExtractorEmpty(Extractor& extractor)
{
    Forget(extractor);
    // Only the machine being visited forces a fresh start. During delivery activeExtractor is
    // null, so an emptied machine does not interrupt the walk to the counter.
    if (activeExtractor.Get() == &extractor)
        StartWork();
}

bool SellerAssistant::TryChooseExtractor()
{
    // Dead entries go first, so the random pick cannot return a machine that is gone.
    // WorkCoroutine relies on this when it uses the target without a check.
    std::erase_if(readyExtractors, [](const ReadyExtractor& ready) { return ready.Machine.Get() == nullptr; });
    if (readyExtractors.empty())
    {
        activeExtractor = nullptr;
        return false;
    }
    const int index = GetWorld().GetRandom().Range(0, static_cast<int>(readyExtractors.size()));
    activeExtractor = readyExtractors[static_cast<size_t>(index)].Machine;
    return true;
}

void SellerAssistant::StartWork()
{
    // Both routines are stopped before the new one starts, or the walk home and the errand would
    // steer the same agent.
    if (homeCoroutine.IsValid())
        StopRoutine(homeCoroutine);
    homeCoroutine = {};
    if (pickUpCoroutine.IsValid())
        StopRoutine(pickUpCoroutine);
    pickUpCoroutine = StartRoutine(WorkCoroutine());
}

// One routine runs the whole errand, pick-ups and drop-off alike, so a machine emptying or a new
// bottle never leaves two errands steering the same legs.
Engine::Routine SellerAssistant::WorkCoroutine()
{
    UnitMovement* walker = movement.Get();
    if (walker == nullptr || walker->Agent() == nullptr)
    {
        Engine::Log::Error("SellerAssistant - no movement with a navigation agent is set, the seller cannot walk", this);
        co_return;
    }
    while (true)
    {
        delivering = false;
        walker->StopMovement();
        while (!productStack.IsFull() && TryChooseExtractor())
        {
            Engine::Ref<Extractor> target = activeExtractor;
            co_await walker->GoToPoint(target->AssistentInteractionPoint(), glm::vec3(0.0f));
            if (Extractor* machine = target.Get())
            {
                co_await machine->OnAssistantEnter(&productStack);
                // A pick-up cut short elsewhere (the player stepping off) leaves a machine empty
                // without saying so: forget it, or the seller would keep coming back to it.
                if (Extractor* still = target.Get(); still != nullptr && still->ProductStack().IsEmpty())
                    Forget(*still);
            }
        }
        // Carrying now: a machine that empties is no longer this errand's business.
        activeExtractor = nullptr;
        ::SellController* counter = sellController.Get();
        if (counter == nullptr)
            break;
        delivering = true;
        while (!productStack.IsEmpty() && counter != nullptr)
        {
            co_await walker->GoToPoint(counter->AssistantInteractionPoint(), glm::vec3(0.0f));
            counter = sellController.Get();
            productStack.Compact();
            if (counter != nullptr && counter->CanTakeAny(productStack))
                counter->OnAssistentEnter(*this, productStack);
            else if (counter != nullptr && !productStack.IsEmpty())
                // Every bottle carried is for a full sell point: wait at the counter for a sale.
                co_await Engine::WaitSeconds{::SellController::DeliveryInterval};
            productStack.Compact();
        }
        delivering = false;
        if (!TryChooseExtractor())
            break;
    }
    if (Engine::GameObject* idle = waitPoint.Get())
        homeCoroutine = StartRoutine(walker->GoToPoint(idle->GetTransform().Position(), glm::vec3(0.0f)));
}

void SellerAssistant::LateUpdate()
{
    UnitAnimationController* animation = animationController.Get();
    UnitMovement* walker = movement.Get();
    Engine::NavMeshAgent* agent = walker != nullptr ? walker->Agent() : nullptr;
    if (animation == nullptr || agent == nullptr)
        return;
    const glm::vec3 velocity = agent->Velocity();
    // Receives the squared speed: moving at 2 units per second passes 4.
    animation->SetWalkAnim(glm::dot(velocity, velocity));
}
