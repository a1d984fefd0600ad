#include "game/production/Extractor.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/pools/PoolManager.h"
#include "game/core/pools/PoolObject.h"
#include "game/core/save/ExtractorData.h"
#include "game/player/PlayerController.h"
#include "game/production/ExtractorAnimator.h"
#include "game/production/ExtractorUI.h"
#include "game/production/ExtractorUpgradeController.h"
#include "game/zombies/Zombie.h"

#include <cmath>

void Extractor::Reflect(Engine::TypeBuilder<Extractor>& type)
{
    type.Field("extractorAnimator", &Extractor::extractorAnimator)
        .Field("extractorUpgradeController", &Extractor::extractorUpgradeController)
        .Field("extractorUI", &Extractor::extractorUI)
        .Field("extractedTaste", &Extractor::extractedTaste)
        .Field("spawnPoint", &Extractor::spawnPoint)
        .Field("workDelay", &Extractor::workDelay)
        .Field("workDuration", &Extractor::workDuration)
        .Field("productPrefab", &Extractor::productPrefab)
        .Field("productSpawn", &Extractor::productSpawn)
        .Field("productStack", &Extractor::productStack)
        .Field("maxProducts", &Extractor::maxProducts)
        .Field("interactionTrigger", &Extractor::interactionTrigger)
        .Field("pickUpInterval", &Extractor::pickUpInterval)
        .Field("assistentInteractionPoint", &Extractor::assistentInteractionPoint)
        .Field("lockableModel", &Extractor::lockableModel)
        .Field("extractorCapacity", &Extractor::extractorCapacity)
        .Field("extractorIncome", &Extractor::extractorIncome);
}

glm::vec3 Extractor::AssistentInteractionPoint() const
{
    Engine::GameObject* point = assistentInteractionPoint.Get();
    return point != nullptr ? point->GetTransform().Position() : GetTransform().Position();
}

bool Extractor::IsPickingUp() const { return GetWorld().Routines().IsRunning(pickUpCoroutine); }

void Extractor::Init(PlayerController* levelPlayer, ExtractorData& extractorData)
{
    player = levelPlayer;
    if (DelayedTrigger* pad = interactionTrigger.Get())
    {
        enterSubscription = Engine::Subscription(pad->OnTriggerEnterE, [this](Engine::Collider& col) { OnPlayerEnter(col); });
        exitSubscription = Engine::Subscription(pad->OnTriggerExitE, [this](Engine::Collider& col) { OnPlayerExit(col); });
    }
    if (ExtractorUpgradeController* upgrades = extractorUpgradeController.Get())
        upgrades->Init(extractorIncome, extractorCapacity);
    Load(extractorData);
    if (ExtractorAnimator* animator = Animator())
        animator->Init(this);
    initialized = true;
}

namespace
{
    // A stored level below zero is a broken save: the machine runs at its first level and says so.
    float ValueOf(const UpgradableProperty* property, const Engine::Object* context)
    {
        // A missing property counts as 0; for capacity that keeps CanAdd false.
        if (property == nullptr)
            return 0.0f;
        const int level = property->Level();
        if (level >= 0)
            return property->GetValue();
        Engine::Log::Warning("Extractor - stored level " + std::to_string(level) + " of \"" + property->Name() +
                                 "\" is below 0; the machine uses level 0",
                             context);
        return property->initialValue;
    }
}

void Extractor::Load(ExtractorData& extractorData)
{
    // Rounded down to whole places: 4.9 gives room for 4.
    capacity = static_cast<int>(std::floor(ValueOf(extractorCapacity.get(), this)));
    income = ValueOf(extractorIncome.get(), this);
    // The new level is not used: the properties read the same record by their own extractor index.
    capacitySubscription = Engine::Subscription(extractorData.Capacity.OnValueChanged, [this](int)
                                                { capacity = static_cast<int>(std::floor(ValueOf(extractorCapacity.get(), this))); });
    incomeSubscription =
        Engine::Subscription(extractorData.Income.OnValueChanged, [this](int) { income = ValueOf(extractorIncome.get(), this); });
}

void Extractor::OnDestroy()
{
    // The handlers capture this, so they must be gone before the object is.
    enterSubscription.Release();
    exitSubscription.Release();
    capacitySubscription.Release();
    incomeSubscription.Release();
}

void Extractor::ShowCount()
{
    if (::ExtractorUI* label = ExtractorUI())
        label->SetCapacityText(currentZombiesInside, capacity);
}

void Extractor::AddZombie(Zombie* zombie) { StartRoutine(AddZombieCoroutine(Engine::Ref<Zombie>(zombie))); }

Engine::Routine Extractor::AddZombieCoroutine(Engine::Ref<Zombie> zombie)
{
    // Counted before the ride so that a feeder testing CanAdd does not overfill the machine: with
    // capacity 2 and one zombie still in the pipe, only one more fits.
    ++currentZombiesInside;
    ShowCount();
    if (Zombie* rider = zombie.Get())
    {
        // Inside the machine the body no longer needs physics: it is posed as on a carrier's back
        // and rides the pipe whole, so machines full of zombies cost no rag-doll simulation.
        rider->Stack();
        ExtractorAnimator* animator = Animator();
        if (animator != nullptr)
            co_await animator->PlayPipeMovement(Engine::Ref<Engine::GameObject>(&rider->GetGameObject()));
    }
    // Looked up again because the zombie may have been destroyed during the ride; the place it
    // took still goes through Work and yields a product.
    if (Zombie* rider = zombie.Get())
    {
        if (Engine::Transform* hip = rider->HipTransform())
            if (Engine::GameObject* spawn = spawnPoint.Get())
                hip->SetPosition(spawn->GetTransform().Position());
        rider->OnExtractor();
    }
    StartRoutine(Work(zombie));
}

Engine::Routine Extractor::Work(Engine::Ref<Zombie> zombie)
{
    co_await Engine::WaitSeconds{workDelay};
    if (ExtractorAnimator* animator = Animator())
        animator->PlayWork();
    co_await Engine::WaitSeconds{workDuration};
    // The place is freed before ProduceJuice raises OnProduced, whose listener in Collector tests
    // CanAdd to send the next zombie.
    --currentZombiesInside;
    ShowCount();
    Zombie* done = zombie.Get();
    // A zombie lost meanwhile still yields juice, in the machine's own taste.
    ProduceJuice(done != nullptr ? done->ZombieTaste() : extractedTaste);
    if (done != nullptr && !done->IsDestroyed())
        done->OnJuiced();
}

void Extractor::ProduceJuice(Taste taste)
{
    OnProduced.Invoke(*this);
    Engine::GameObject* spawn = productSpawn.Get();
    const glm::vec3 at = spawn != nullptr ? spawn->GetTransform().Position() : GetTransform().Position();
    const glm::quat turn = spawn != nullptr ? spawn->GetTransform().Rotation() : glm::quat(1, 0, 0, 0);
    // A bottle comes from the level's pool; only when the pool is dry is a fresh one made.
    PoolManager* pools = PoolManager::InstanceOrNull();
    PoolObject* pooled = pools != nullptr && !productPrefab.empty() ? pools->TryReuseObject(productPrefab, at, turn) : nullptr;
    Engine::GameObject* copy = pooled != nullptr ? &pooled->GetGameObject() : nullptr;
    std::string error;
    if (copy == nullptr)
        if (auto* scenes = GetWorld().GetService<Engine::SceneManager>(); scenes != nullptr && !productPrefab.empty())
            copy = scenes->Instantiate(productPrefab, nullptr, &error);
    Product* product = copy != nullptr ? copy->GetComponent<Product>() : nullptr;
    if (product == nullptr)
    {
        Engine::Log::Error(
            "Extractor - product template \"" + productPrefab + "\" did not give a product" + (error.empty() ? "" : ": " + error), this);
        if (copy != nullptr)
            PoolObject::Release(*copy);
        return;
    }
    copy->GetTransform().SetPositionAndRotation(at, turn);
    product->Init(taste, income);
    productStack.AddItem(product);
    // Stand still and things come to you: a bottle finished while the player waits on the pad is
    // handed over without stepping off and on again.
    if (playerOnPad)
        StartPlayerPickUp();
}

void Extractor::StartPlayerPickUp()
{
    if (player == nullptr || productStack.IsEmpty() || IsPickingUp())
        return;
    pickUpCoroutine = StartRoutine(PickUpCoroutine(&player->ProductStack()));
}

Engine::Routine Extractor::PickUpCoroutine(ItemStack<Product>* targetStack)
{
    while (true)
    {
        productStack.Compact();
        if (productStack.IsEmpty())
        {
            pickUpCoroutine = {};
            OnExtractorEmpty.Invoke(*this);
            co_return;
        }
        Product* product = productStack.RemoveItem();
        if (targetStack != nullptr && product != nullptr)
            targetStack->AddItem(product);
        if (player != nullptr && targetStack != nullptr)
            player->OnPickUpItem(*targetStack);
        co_await Engine::WaitSeconds{pickUpInterval};
    }
}

Engine::Routine Extractor::OnAssistantEnter(ItemStack<Product>* sellerStack)
{
    // An empty stack ends the visit without OnExtractorEmpty, which PickUpCoroutine would raise.
    if (productStack.IsEmpty())
        co_return;
    co_await PickUpCoroutine(sellerStack);
}

void Extractor::OnPlayerEnter(Engine::Collider&)
{
    playerOnPad = true;
    StartPlayerPickUp();
}

void Extractor::OnPlayerExit(Engine::Collider&)
{
    playerOnPad = false;
    if (IsPickingUp())
        StopRoutine(pickUpCoroutine);
    pickUpCoroutine = {};
}

// Shows the model before starting the animation, which shrinks the pipe pieces to zero and grows
// them back one after another.
void Extractor::UnLock()
{
    if (Engine::GameObject* model = lockableModel.Get())
        model->SetActive(true);
    if (ExtractorAnimator* animator = Animator())
        animator->PlayUnlockAnim();
}

void Extractor::Lock()
{
    if (Engine::GameObject* model = lockableModel.Get())
        model->SetActive(false);
}
