#include "game/production/Collector.h"

#include "engine/core/World.h"
#include "game/player/PlayerController.h"
#include "game/production/CollectorAnimator.h"
#include "game/production/Extractor.h"
#include "game/production/ExtractorsController.h"
#include "game/production/IHuntersDropOff.h"
#include "game/zombies/Zombie.h"

void Collector::Reflect(Engine::TypeBuilder<Collector>& type)
{
    type.Field("playerPassTrigger", &Collector::playerPassTrigger)
        .Field("playerInteractTrigger", &Collector::playerInteractTrigger)
        .Field("assistantInteractTrigger", &Collector::assistantInteractTrigger)
        .Field("assistantComePoint", &Collector::assistantComePoint)
        .Field("fallDownDuration", &Collector::fallDownDuration)
        .Field("distributionInterval", &Collector::distributionInterval)
        .Field("maxWaitingZombies", &Collector::maxWaitingZombies)
        .Field("collectorAnimator", &Collector::collectorAnimator);
}

bool Collector::IsZombiesInside() const
{
    for (const auto& queue : zombiesInside)
        if (!queue.empty())
            return true;
    return false;
}

int Collector::ZombiesWaiting() const
{
    size_t waiting = zombiesOutside.size();
    for (const auto& queue : zombiesInside)
        waiting += queue.size();
    return static_cast<int>(waiting);
}

bool Collector::IsFeeding(Taste taste) const { return GetWorld().Routines().IsRunning(distributionCoroutines[Index(taste)]); }

glm::vec3 Collector::AssistantComePoint() const
{
    Engine::GameObject* point = assistantComePoint.Get();
    return point != nullptr ? point->GetTransform().Position() : GetTransform().Position();
}

void Collector::Init(PlayerController* levelPlayer, ExtractorsController* machines)
{
    subscriptions.clear();
    player = levelPlayer;
    if (Trigger* pass = playerPassTrigger.Get())
    {
        subscriptions.emplace_back(pass->OnTriggerEnterE, [this](Engine::Collider& col) { OnPlayerEnter(col); });
        subscriptions.emplace_back(pass->OnTriggerExitE, [this](Engine::Collider& col) { OnPlayerExit(col); });
    }
    if (Trigger* pad = playerInteractTrigger.Get())
    {
        subscriptions.emplace_back(pad->OnTriggerEnterE,
                                   [this](Engine::Collider& col)
                                   {
                                       playerOnPad = true;
                                       OnPlayerInteract(col);
                                   });
        subscriptions.emplace_back(pad->OnTriggerExitE, [this](Engine::Collider&) { playerOnPad = false; });
    }
    if (Trigger* pad = assistantInteractTrigger.Get())
        subscriptions.emplace_back(pad->OnTriggerEnterE, [this](Engine::Collider& col) { OnAssistantInteract(col); });
    if (machines != nullptr)
        for (const auto& held : machines->Extractors())
            if (Extractor* extractor = held.Get())
            {
                extractorsDictionary[Index(extractor->ExtractedTaste())] = Engine::Ref<Extractor>(extractor);
                subscriptions.emplace_back(extractor->OnProduced, [this](Extractor& made) { OnExtractorProduced(made); });
                // Its bottles taken away, a machine held back by its pile takes zombies again.
                subscriptions.emplace_back(extractor->OnExtractorEmpty, [this](Extractor& emptied) { OnExtractorProduced(emptied); });
            }
    for (auto& queue : zombiesInside)
        queue.clear();
    distributionCoroutines.fill({});
    zombiesOutside.reserve(16);
    dropBuffer.reserve(16);
    isPlayEntered = false;
    playerOnPad = false;
    refusedAssistants.clear();
    CheckDoor();
}

void Collector::OnDestroy() { subscriptions.clear(); }

void Collector::OnPlayerEnter(Engine::Collider&)
{
    isPlayEntered = true;
    CheckDoor();
}

void Collector::OnPlayerExit(Engine::Collider&)
{
    isPlayEntered = false;
    CheckDoor();
}

void Collector::OnPlayerInteract(Engine::Collider&)
{
    dropBuffer.clear();
    if (player != nullptr)
    {
        // As many as there is room for; the rest stay on the ropes until zombies move on.
        ItemStack<Zombie>& carried = player->ZombieStack();
        for (int room = maxWaitingZombies - ZombiesWaiting(); room > 0 && !carried.IsEmpty(); --room)
            dropBuffer.push_back(carried.RemoveItem());
    }
    DropZombies(dropBuffer);
}

void Collector::OnAssistantInteract(Engine::Collider& col)
{
    if (ZombiesWaiting() >= maxWaitingZombies)
    {
        // It waits on its pad with its catch until there is room.
        refusedAssistants.emplace_back(&col);
        return;
    }
    dropBuffer.clear();
    if (huntersManager == nullptr || !huntersManager->DropZombies(col, dropBuffer))
        return;
    DropZombies(dropBuffer);
}

void Collector::TakeRefusedDrops()
{
    if (ZombiesWaiting() >= maxWaitingZombies)
        return;
    if (!refusedAssistants.empty())
    {
        Engine::Collider* col = refusedAssistants.front().Get();
        refusedAssistants.erase(refusedAssistants.begin());
        if (col != nullptr && !col->IsDestroyed())
            OnAssistantInteract(*col);
        return;
    }
    if (playerOnPad && player != nullptr && !player->ZombieStack().IsEmpty())
        if (Trigger* pad = playerInteractTrigger.Get())
            if (Engine::Collider* own = pad->GetGameObject().GetComponent<Engine::Collider>())
                OnPlayerInteract(*own);
}

void Collector::DropZombies(std::span<Zombie* const> zombies)
{
    // The whole batch is listed before the first OnCollector call, so code run from there sees the
    // full count. When the pads call this, the span views dropBuffer, which must not be refilled
    // until the second loop ends.
    for (Zombie* zombie : zombies)
        if (zombie != nullptr)
            zombiesOutside.emplace_back(zombie);
    for (Zombie* zombie : zombies)
        if (zombie != nullptr)
            zombie->OnCollector();
    CheckDoor();
    OnZombieAdded.Invoke();
}

void Collector::CheckDoor()
{
    ::CollectorAnimator* door = collectorAnimator.Get();
    if (isPlayEntered || (!IsZombiesOutside() && !IsZombiesInside()))
    {
        if (door != nullptr)
            door->CloseDoor();
        return;
    }
    if (door != nullptr)
        door->OpenDoor();
    // Each opening schedules its own fall-in; later ones find nothing outside.
    StartRoutine(FallInAfter(fallDownDuration));
}

Engine::Routine Collector::FallInAfter(float seconds)
{
    co_await Engine::WaitSeconds{seconds};
    OnDoorOpened();
}

void Collector::OnDoorOpened()
{
    // All are inside before any feed starts, so a feed's first step counts them once.
    std::array<bool, TasteCount> fell{};
    for (size_t i = 0; i < zombiesOutside.size(); ++i)
    {
        Zombie* zombie = zombiesOutside[i].Get();
        if (zombie == nullptr)
            continue;
        Taste taste = zombie->ZombieTaste();
        zombiesInside[Index(taste)].emplace_back(zombie);
        fell[Index(taste)] = true;
    }
    zombiesOutside.clear();
    for (size_t t = 0; t < fell.size(); ++t)
        if (fell[t])
            TryDistributeZombie(static_cast<Taste>(t));
}

void Collector::TryDistributeZombie(Taste taste)
{
    if (IsFeeding(taste))
        return;
    distributionCoroutines[Index(taste)] = StartRoutine(DistributionCoroutineZombie(taste));
}

Engine::Routine Collector::DistributionCoroutineZombie(Taste taste)
{
    auto& queue = zombiesInside[Index(taste)];
    while (true)
    {
        while (!queue.empty() && queue.front().Get() == nullptr)
            queue.pop_front();
        Extractor* extractor = extractorsDictionary[Index(taste)].Get();
        if (queue.empty() || extractor == nullptr || !extractor->CanAdd())
            break;
        Zombie* zombie = queue.front().Get();
        queue.pop_front();
        extractor->AddZombie(zombie);
        TakeRefusedDrops();
        co_await Engine::WaitSeconds{distributionInterval};
    }
    distributionCoroutines[Index(taste)] = {};
    CheckDoor();
}

// A product means a freed place, so this resumes a loop that ended on a full machine.
void Collector::OnExtractorProduced(Extractor& extractor) { TryDistributeZombie(extractor.ExtractedTaste()); }
