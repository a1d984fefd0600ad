#include "game/trade/SellController.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/flow/IExtractorsLevel.h"
#include "game/core/pools/PoolManager.h"
#include "game/core/pools/PoolObject.h"
#include "game/core/save/SLS.h"
#include "game/core/save/SaveLoadData.h"
#include "game/player/PlayerController.h"
#include "game/trade/MoneyStack.h"
#include "game/trade/SellPoint.h"

#include <glm/gtc/quaternion.hpp>

void SellController::Reflect(Engine::TypeBuilder<SellController>& type)
{
    type.Field("sellPoints", &SellController::sellPoints)
        .Field("interactionTrigger", &SellController::interactionTrigger)
        .Field("moneyTrigger", &SellController::moneyTrigger)
        .Field("assistentInteractionPoint", &SellController::assistentInteractionPoint)
        .Field("moneyPrefab", &SellController::moneyPrefab)
        .Field("moneyStack", &SellController::moneyStack)
        .Field("moneyPerBucks", &SellController::moneyPerBucks);
}

void SellController::Init(PlayerController* carrier, IExtractorsLevel* extractors)
{
    player = carrier;
    if (Trigger* delivery = interactionTrigger.Get())
    {
        enterSubscription = Engine::Subscription(delivery->OnTriggerEnterE, [this](Engine::Collider& other) { OnPlayerEnter(other); });
        exitSubscription = Engine::Subscription(delivery->OnTriggerExitE, [this](Engine::Collider&) { playerInZone = false; });
    }
    if (Trigger* money = moneyTrigger.Get())
        collectSubscription = Engine::Subscription(money->OnTriggerStayE, [this](Engine::Collider& other) { OnPlayerCollectMoney(other); });
    extractorsController = extractors;
    Load();
}

void SellController::Load()
{
    if (extractorsController == nullptr)
        return;
    // The level may exceed the number of sell points, so both bound the loop: level 5 with 3
    // points opens indices 0 to 2.
    for (int i = 0; i < extractorsController->Level() && i < static_cast<int>(sellPoints.size()); ++i)
        LoadSellPoint(sellPoints[static_cast<size_t>(i)].Get());
    levelUpSubscription = Engine::Subscription(extractorsController->LevelUpEvent(), [this](int index) { AddSellPoint(index); });
}

// Opens a taste at most once: a second point of an already open taste is ignored, so a repeated
// level-up does not subscribe twice and a lookup by taste has one answer.
void SellController::LoadSellPoint(SellPoint* sellPoint)
{
    if (sellPoint == nullptr)
        return;
    for (const Unlocked& open : unlockedSellPoints)
        if (open.taste == sellPoint->SellTaste())
            return;
    Unlocked open;
    open.taste = sellPoint->SellTaste();
    open.sellPoint = sellPoint;
    open.empty = Engine::Subscription(sellPoint->OnEmpty, [this](SellPoint& point) { InvokeOnSellPointEmpty(point); });
    unlockedSellPoints.push_back(std::move(open));
}

// The index counts from one, as levels do: 1 opens sellPoints[0], while 0 or anything past the end
// of the list is logged and ignored.
void SellController::AddSellPoint(int index)
{
    if (index < 1 || index > static_cast<int>(sellPoints.size()))
    {
        Engine::Log::Error("SellController - no sell point for extractor " + std::to_string(index) + " (the counter has " +
                               std::to_string(sellPoints.size()) + ")",
                           this);
        return;
    }
    LoadSellPoint(sellPoints[static_cast<size_t>(index - 1)].Get());
}

void SellController::OnDestroy()
{
    enterSubscription = Engine::Subscription();
    exitSubscription = Engine::Subscription();
    collectSubscription = Engine::Subscription();
    levelUpSubscription = Engine::Subscription();
    unlockedSellPoints.clear();
}

void SellController::OnPlayerEnter(Engine::Collider&)
{
    playerInZone = true;
    if (PlayerController* carrier = player.Get())
        SellProducts(*carrier, carrier->ProductStack());
}

void SellController::OnAssistentEnter(Engine::Component& owner, ItemStack<Product>& assistantStack) { SellProducts(owner, assistantStack); }

// Each call starts its own routine, so several may drain one stack together; a routine therefore
// looks at the stack afresh after its wait.
void SellController::SellProducts(Engine::Component& owner, ItemStack<Product>& fromStack)
{
    StartRoutine(SellProductsRoutine(Engine::Ref<Engine::Component>(&owner), &fromStack));
}

Engine::Routine SellController::SellProductsRoutine(Engine::Ref<Engine::Component> owner, ItemStack<Product>* fromStack)
{
    // Not tied to the zone: it runs until the carrier has nothing the counter can take, even if the
    // carrier walks off. A full sell point takes nothing more, so the counter never piles up without
    // end; those bottles stay with the carrier, and a player who stays in the zone hands them over
    // as sales make room.
    bool reportedUntraded = false;
    const bool byPlayer = owner.Get() == player.Get();
    while (owner.Get() != nullptr)
    {
        fromStack->Compact();
        if (NextDeliverable(*fromStack, reportedUntraded) < 0)
        {
            if (fromStack->IsEmpty() || !byPlayer || !playerInZone)
                break;
            co_await Engine::WaitSeconds{DeliveryInterval};
            continue;
        }
        OnDelivered.Invoke();
        if (owner.Get() == nullptr)
            break;
        fromStack->Compact();
        const int index = NextDeliverable(*fromStack, reportedUntraded);
        if (index < 0)
            break;
        Product* product = fromStack->RemoveItemAt(index);
        if (SellPoint* point = product != nullptr ? GetSellPoint(product->Taste()) : nullptr)
        {
            int price = product->Price();
            point->AddProduct(product);
            OnProductHandedOver.Invoke(owner.Get(), price);
        }
        co_await Engine::WaitSeconds{DeliveryInterval};
    }
}

int SellController::NextDeliverable(const ItemStack<Product>& fromStack, bool& reportedUntraded) const
{
    for (int i = fromStack.Count() - 1; i >= 0; --i)
    {
        const Product* product = fromStack.At(i);
        if (product == nullptr)
            continue;
        const SellPoint* point = GetSellPoint(product->Taste());
        if (point == nullptr && !reportedUntraded)
        {
            // A bottle no counter place trades is a scene error; say so and keep it in sight.
            Engine::Log::Error(std::string("SellController - no trading sell point for taste ") + TasteName(product->Taste()), this);
            reportedUntraded = true;
        }
        if (point != nullptr && !point->IsFull())
            return i;
    }
    return -1;
}

bool SellController::CanTakeAny(const ItemStack<Product>& fromStack) const
{
    bool reported = true;
    return NextDeliverable(fromStack, reported) >= 0;
}

// Null can also mean that the counter has a point for this taste which is not open yet.
SellPoint* SellController::GetSellPoint(Taste taste) const
{
    for (const Unlocked& open : unlockedSellPoints)
        if (open.taste == taste)
            return open.sellPoint.Get();
    return nullptr;
}

// Green is also the answer for an index out of range or an empty entry, so a caller cannot tell
// these from a real Green.
Taste SellController::SellTasteAt(int index) const
{
    SellPoint* point = index >= 0 && index < static_cast<int>(sellPoints.size()) ? sellPoints[static_cast<size_t>(index)].Get() : nullptr;
    return point != nullptr ? point->SellTaste() : Taste::Green;
}

void SellController::AddMoney(int price, glm::vec3 spawn)
{
    if (moneyPerBucks <= 0)
    {
        // No notes can be counted out; the price is still the player's.
        Engine::Log::Error("SellController - moneyPerBucks must be positive, it is " + std::to_string(moneyPerBucks), this);
        if (SaveLoadData* data = SLS::Data())
            data->Game.Coins.SetValue(data->Game.Coins.Value() + price);
        return;
    }
    int banknotes = price / moneyPerBucks;
    auto* scenes = GetWorld().GetService<Engine::SceneManager>();
    PoolManager* pools = PoolManager::InstanceOrNull();
    for (int i = 0; i < banknotes; ++i)
    {
        std::string error;
        PoolObject* pooled = pools != nullptr ? pools->TryReuseObject(moneyPrefab, spawn, glm::quat(1, 0, 0, 0)) : nullptr;
        Engine::GameObject* note = pooled != nullptr ? &pooled->GetGameObject() : nullptr;
        if (note == nullptr && scenes != nullptr)
            note = scenes->Instantiate(moneyPrefab, nullptr, &error);
        if (note == nullptr)
        {
            Engine::Log::Error(
                "SellController - the banknote template '" + moneyPrefab + "' did not load" + (error.empty() ? "" : ": " + error), this);
            // The customer has paid: what could not be shown as notes is credited at once.
            if (SaveLoadData* data = SLS::Data())
                data->Game.Coins.SetValue(data->Game.Coins.Value() + (banknotes - i) * moneyPerBucks);
            return;
        }
        note->GetTransform().SetPositionAndRotation(spawn, glm::quat(1, 0, 0, 0));
        if (::MoneyStack* stack = moneyStack.Get())
            stack->AddItem(note);
    }
}

void SellController::OnPlayerCollectMoney(Engine::Collider&)
{
    ::MoneyStack* stack = moneyStack.Get();
    if (stack != nullptr && !stack->IsEmpty())
        stack->CollectAllMoney();
}

void SellController::InvokeOnSellPointEmpty(SellPoint& sellPoint) { OnSellPointEmpty.Invoke(sellPoint); }

glm::vec3 SellController::AssistantInteractionPoint() const
{
    Engine::GameObject* point = assistentInteractionPoint.Get();
    return point != nullptr ? point->GetTransform().Position() : GetTransform().Position();
}
