#include "game/hunting/HunterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "game/core/flow/IExtractorsLevel.h"
#include "game/core/flow/LevelContext.h"
#include "game/hud/HuntZoneUI.h"
#include "game/hud/LevelUI.h"
#include "game/hunting/HarpoonAnimator.h"
#include "game/hunting/HunterUI.h"
#include "game/hunting/Net.h"
#include "game/hunting/NetAnimator.h"
#include "game/hunting/RopeDrawer.h"
#include "game/services/Taptic.h"
#include "game/visuals/CameraShaker.h"
#include "game/zombies/Zombie.h"
#include "game/zombies/ZombieManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

void HunterController::Reflect(Engine::TypeBuilder<HunterController>& type)
{
    type.Field("isAiMode", &HunterController::isAiMode)
        .Field("aiHarpoonRange", &HunterController::aiHarpoonRange)
        .Field("aiHarpoonAmount", &HunterController::aiHarpoonAmount)
        .Field("shotPushPower", &HunterController::shotPushPower)
        .Field("harpoonAimDuration", &HunterController::harpoonAimDuration)
        .Field("netAimDuration", &HunterController::netAimDuration)
        .Field("harpoonCooldown", &HunterController::harpoonCooldown)
        .Field("netCooldown", &HunterController::netCooldown)
        .Field("hunterRopeAnchor", &HunterController::hunterRopeAnchor)
        .Field("huntedLayers", &HunterController::huntedLayers)
        .Field("sightTrigger", &HunterController::sightTrigger)
        .Field("aimZone", &HunterController::aimZone)
        .Field("zoneChangeDuration", &HunterController::zoneChangeDuration)
        .Field("zoneChangeCurve", &HunterController::zoneChangeCurve)
        .Field("outOfAmmoWarning", &HunterController::outOfAmmoWarning)
        .Field("noMachineWarning", &HunterController::noMachineWarning)
        .Field("handsFullWarning", &HunterController::handsFullWarning)
        .Field("maxZombiesHeld", &HunterController::maxZombiesHeld)
        .Field("aimDrainDuration", &HunterController::aimDrainDuration)
        .Field("aimBarFillEase", &HunterController::aimBarFillEase)
        .Field("aimDrainEase", &HunterController::aimDrainEase)
        .Field("shotDelay", &HunterController::shotDelay)
        .Field("currentWeapon", &HunterController::currentWeapon)
        .Field("harpoonAnimator", &HunterController::harpoonAnimator)
        .Field("netAnimator", &HunterController::netAnimator)
        .Field("netSplash", &HunterController::netSplash)
        .Field("netSplashElevation", &HunterController::netSplashElevation)
        .Field("netSplashDuration", &HunterController::netSplashDuration)
        .Field("netSplashEase", &HunterController::netSplashEase)
        .Field("harpoonRopeStrength", &HunterController::harpoonRopeStrength)
        .Field("netRopeStrength", &HunterController::netRopeStrength)
        .Field("sightZonePivot", &HunterController::sightZonePivot)
        .Field("harpoonRangeUpgrades", &HunterController::harpoonRangeUpgrades)
        .Field("harpoonAmountUpgrades", &HunterController::harpoonAmountUpgrades)
        .Field("netAmountUpgrades", &HunterController::netAmountUpgrades)
        .Field("netRangeUpgrades", &HunterController::netRangeUpgrades)
        .Field("netWidthUpgrades", &HunterController::netWidthUpgrades)
        .Field("onKillCameraShakePreset", &HunterController::onKillCameraShakePreset);
}

// Guards each choice between the two weapons. The callers test only for Net and treat anything
// else as Harpoon, so without this check a bad enum value would quietly behave as a harpoon.
Weapon HunterController::Checked(Weapon weapon)
{
    if (weapon != Weapon::Harpoon && weapon != Weapon::Net)
        throw std::out_of_range("HunterController - weapon " + std::to_string(static_cast<int>(weapon)) + " is neither Harpoon nor Net");
    return weapon;
}

float HunterController::CooldownDuration() const { return Checked(currentWeapon) == Weapon::Net ? netCooldown : harpoonCooldown; }
float HunterController::RopeStrength() const { return Checked(currentWeapon) == Weapon::Net ? netRopeStrength : harpoonRopeStrength; }
float HunterController::AimDuration() const { return Checked(currentWeapon) == Weapon::Net ? netAimDuration : harpoonAimDuration; }

int HunterController::MaxAmmo() const
{
    // Halves go to the even neighbour (2.5 gives 2, 3.5 gives 4): the default rounding mode.
    const float amount = Checked(currentWeapon) == Weapon::Net ? netAmount : harpoonAmount;
    // The amount is a float because upgrades supply floats, so it is rounded here rather than cut:
    // 2.7 gives 3 rounds, where a plain cast would give 2.
    return static_cast<int>(std::nearbyint(amount));
}

Zombie* HunterController::CurrentTarget() const { return currentTargetZombie.Get(); }

Engine::Transform* HunterController::RopeAnchor() const
{
    // Falls back to the hunter's own transform when no anchor is set or it has been destroyed, so
    // the result is never null and FixedUpdate can use it unchecked.
    Engine::GameObject* anchor = hunterRopeAnchor.Get();
    return anchor != nullptr ? &anchor->GetTransform() : &GetTransform();
}

// May return null when the animator is not set, so callers have to check the result.
WeaponAnimator* HunterController::CurrentAnimator() const
{
    if (Checked(currentWeapon) == Weapon::Net)
        return netAnimator.Get();
    return harpoonAnimator.Get();
}

void HunterController::SetValues(float harpoonRangeValue, float harpoonAmountValue, float netRangeValue, float netAmountValue,
                                 float netWidthValue)
{
    harpoonRange = harpoonRangeValue;
    harpoonAmount = harpoonAmountValue;
    netRange = netRangeValue;
    netAmount = netAmountValue;
    netWidth = netWidthValue;
    splashMarker.Resize(GetNetScale());
}

void HunterController::Init(::ZombieManager* zombies, ::HunterUI* ui)
{
    initialized = true;
    carried.Reserve(16);
    sight.Reserve(32);
    harpoonVolley.Init(*this);
    zombieManager = Engine::Ref<ZombieManager>(zombies);
    if (::HarpoonAnimator* harpoon = harpoonAnimator.Get())
        harpoon->Init();
    if (::NetAnimator* net = netAnimator.Get())
        net->Init();
    hunterUI = Engine::Ref<::HunterUI>(ui);
    if (ui != nullptr)
        ui->HideBarInstant();
    if (Trigger* sight = sightTrigger.Get())
    {
        enterSubscription = Engine::Subscription(sight->OnTriggerEnterE, [this](Engine::Collider& other) { OnZombieEnter(other); });
        exitSubscription = Engine::Subscription(sight->OnTriggerExitE, [this](Engine::Collider& other) { OnZombieExit(other); });
    }
    huntZoneDisplay.Init();
    aimZoneDisplay.HideInstant();
    // The weapon panel's choice reaches OnWeaponChosen through whoever owns the panel.
    splashMarker.Init(*this);
    LoadData();
}

void HunterController::SetLevelFromExtractors(int extractors)
{
    hunterLevel = extractors - 1;
    if (hunterLevel >= 0)
        huntZoneDisplay.HideWarning(noMachineWarning);
}

void HunterController::FollowUpgrade(const std::shared_ptr<const UpgradableProperty>& upgrade, float& value, bool netWidthValue)
{
    if (upgrade == nullptr)
        return;
    value = upgrade->GetValue();
    StoredValue<int>* level = upgrade->GetLevel();
    if (level == nullptr)
        return;
    float* target = &value;
    std::shared_ptr<const UpgradableProperty> held = upgrade;
    upgradeSubscriptions.emplace_back(level->OnValueChanged,
                                      [this, target, held, netWidthValue](int)
                                      {
                                          *target = held->GetValue();
                                          if (netWidthValue)
                                              splashMarker.Resize(GetNetScale());
                                      });
}

void HunterController::LoadData()
{
    levelUpSubscription.Release();
    upgradeSubscriptions.clear();
    const LevelContext* level = LevelContext::Of(GetWorld());
    IExtractorsLevel* extractors = level != nullptr ? level->ExtractorsLevel() : nullptr;
    // Without production in the level nothing is bought: nothing can be caught.
    SetLevelFromExtractors(extractors != nullptr ? extractors->Level() : 0);
    if (extractors != nullptr)
        levelUpSubscription = Engine::Subscription(extractors->LevelUpEvent(), [this](int level) { SetLevelFromExtractors(level); });
    if (isAiMode)
    {
        harpoonRange = aiHarpoonRange;
        harpoonAmount = static_cast<float>(aiHarpoonAmount);
        return;
    }
    upgradeSubscriptions.reserve(5);
    FollowUpgrade(harpoonRangeUpgrades, harpoonRange, false);
    FollowUpgrade(harpoonAmountUpgrades, harpoonAmount, false);
    FollowUpgrade(netRangeUpgrades, netRange, false);
    FollowUpgrade(netAmountUpgrades, netAmount, false);
    FollowUpgrade(netWidthUpgrades, netWidth, true);
    splashMarker.Resize(GetNetScale());
}

void HunterController::OnDestroy()
{
    enterSubscription.Release();
    exitSubscription.Release();
    levelUpSubscription.Release();
    upgradeSubscriptions.clear();
}

void HunterController::Reload()
{
    ammoCounter = MaxAmmo();
    huntZoneDisplay.HideWarning(outOfAmmoWarning);
    huntZoneDisplay.HideWarning(handsFullWarning);
}

bool HunterController::HandsFull() const
{
    if (maxZombiesHeld <= 0)
        return false;
    const int back = heldZombies ? heldZombies() : 0;
    return CarriedZombiesAmount() + back >= maxZombiesHeld;
}

// Changes only the weapon. The sight range, the visible model and the ammo display pick it up in
// SwitchZone(true), and the counter in Reload.
void HunterController::OnWeaponChosen(Weapon weapon) { currentWeapon = Checked(weapon); }

// The range is used directly as a uniform scale on the pivot, so a range of 3 makes the pivot
// three times its unit size.
void HunterController::SetRange(Weapon weapon)
{
    const float range = Checked(weapon) == Weapon::Net ? netRange : harpoonRange;
    if (Engine::GameObject* pivot = sightZonePivot.Get())
        pivot->GetTransform().SetLocalScale(glm::vec3(range));
}

void HunterController::SwitchZone(bool on)
{
    Trigger* sightZone = sightTrigger.Get();
    if (on)
    {
        huntZoneDisplay.Show(hunterLevel + 1, currentWeapon, ammoCounter, MaxAmmo());
        // Ranged first: a trigger takes its size when it switches on.
        SetRange(currentWeapon);
        if (sightZone != nullptr)
            sightZone->GetGameObject().SetActive(true);
        if (::HarpoonAnimator* harpoon = harpoonAnimator.Get())
            harpoon->ShowModel(currentWeapon == Weapon::Harpoon);
        if (::NetAnimator* net = netAnimator.Get())
            net->ShowModel(currentWeapon == Weapon::Net);
        if (WeaponAnimator* weapon = CurrentAnimator())
            weapon->Equip();
        if (hunterLevel < 0)
            huntZoneDisplay.ShowWarning(noMachineWarning);
        return;
    }
    huntZoneDisplay.HideWarning(outOfAmmoWarning);
    huntZoneDisplay.HideWarning(handsFullWarning);
    huntZoneDisplay.Hide();
    if (sightZone != nullptr)
        sightZone->GetGameObject().SetActive(false);
    aimZoneDisplay.Hide();
    if (WeaponAnimator* weapon = CurrentAnimator())
        weapon->UnEquip();
}

void HunterController::OnZombieEnter(Engine::Collider& collider)
{
    ZombieManager* manager = zombieManager.Get();
    Zombie* zombie = manager != nullptr ? manager->GetZombie(&collider) : nullptr;
    if (zombie == nullptr || zombie->IsDead() || !sight.Add(*zombie))
        return;
    if (zombie->Level() > hunterLevel)
        zombie->MarkLevel();
    if (currentTargetZombie.Get() == nullptr)
        TryHuntZombies();
}

void HunterController::OnZombieExit(Engine::Collider& collider)
{
    ZombieManager* manager = zombieManager.Get();
    Zombie* zombie = manager != nullptr ? manager->GetZombie(&collider) : nullptr;
    if (zombie == nullptr)
        return;
    sight.Remove(*zombie);
    zombie->UnMarkLevel();
    zombie->IsAimed = false;
    zombie->UnMarkAim();
    if (currentTargetZombie.Get() != zombie)
        return;
    ClearTarget();
    StopAim();
    if (currentWeapon == Weapon::Net)
        splashMarker.Hide(GetTransform());
    if (::HunterUI* ui = hunterUI.Get())
        ui->SetProgress(0.0f, aimDrainDuration, aimDrainEase);
    TryHuntZombies();
}

void HunterController::ClearTarget() { currentTargetZombie = nullptr; }

// Stops both routines and empties their handles. Aim and AfterCooldown empty their own handle
// before going on, so a routine that has reached its last steps is not stopped from within.
void HunterController::StopAim()
{
    // A cooldown still running belongs to the target that left: it must not clear the next one.
    for (Engine::RoutineHandle* handle : {&aimCoroutine, &cooldownCoroutine})
    {
        if (handle->IsValid())
            StopRoutine(*handle);
        *handle = {};
    }
}

void HunterController::TryHuntZombies()
{
    if (currentTargetZombie.Get() != nullptr)
        return;
    huntZoneDisplay.SetAmmo(ammoCounter, MaxAmmo());
    ::HunterUI* ui = hunterUI.Get();
    if (ammoCounter <= 0)
    {
        if (ui != nullptr)
            ui->HideBar();
        aimZoneDisplay.Hide();
        huntZoneDisplay.ShowWarning(outOfAmmoWarning);
        return;
    }
    // A collector with no room leaves the catch on the back; no more is caught until it is dropped.
    if (HandsFull())
    {
        if (ui != nullptr)
            ui->HideBar();
        aimZoneDisplay.Hide();
        if (!handsFullWarning.empty())
            huntZoneDisplay.ShowWarningIfQuiet(handsFullWarning);
        return;
    }
    if (!ChooseTarget())
    {
        if (ui != nullptr)
            ui->HideBar();
        aimZoneDisplay.Hide();
        return;
    }
    if (ui != nullptr)
        ui->ShowBar();
    aimCoroutine = StartRoutine(Aim());
    if (!isAiMode)
        aimZoneDisplay.Show();
}

bool HunterController::ChooseTarget()
{
    // The volley will bounce off one too strong.
    Zombie* chosen = sight.Choose(hunterLevel, currentWeapon == Weapon::Harpoon && !isAiMode);
    if (chosen != nullptr)
    {
        currentTargetZombie = Engine::Ref<Zombie>(chosen);
        return true;
    }
    ClearTarget();
    return false;
}

Engine::Routine HunterController::Aim()
{
    Zombie* target = currentTargetZombie.Get();
    if (target == nullptr)
        co_return;
    const float total = AimDuration();
    const float drain = aimDrainDuration;
    if (currentWeapon == Weapon::Net)
        splashMarker.Show(target->GetTransform());
    target->MarkAim();
    if (::HunterUI* ui = hunterUI.Get())
        ui->SetProgress(0.0f, drain, aimDrainEase);
    co_await Engine::WaitSeconds{drain};
    if (::HunterUI* ui = hunterUI.Get())
        ui->SetProgress(1.0f, total - drain, aimBarFillEase);
    co_await Engine::WaitSeconds{total - drain};
    target = currentTargetZombie.Get();
    if (target == nullptr)
        co_return;
    if (currentWeapon == Weapon::Net)
        splashMarker.Hide(GetTransform());
    target->UnMarkAim();
    if (::HunterUI* ui = hunterUI.Get())
        ui->SetProgress(0.0f, drain, aimDrainEase);
    aimCoroutine = {};
    Shot(*target);
}

void HunterController::Shot(Zombie& target)
{
    Taptic::Light();
    glm::vec3 direction = target.GetTransform().Position() - GetTransform().Position();
    const float length = glm::length(direction);
    // When hunter and target stand on the same spot, dividing by the length would give invalid
    // numbers, so listeners get a zero vector instead.
    direction = length < 0.00001f ? glm::vec3(0.0f) : direction / length;
    OnShot.Invoke(direction);
    if (currentWeapon == Weapon::Net)
        ShotNet(target);
    else
        ShotHarpoon();
}

void HunterController::ShotHarpoon()
{
    harpoonVolley.Fire(ammoCounter, hunterLevel);
    // Without a machine every shell bounces off: say why, unless it is already on screen.
    if (hunterLevel < 0)
        huntZoneDisplay.ShowWarningIfQuiet(noMachineWarning);
    if (!isAiMode)
        StartRoutine(KillFeedbackLater(shotDelay));
    cooldownCoroutine = StartRoutine(AfterCooldown(harpoonCooldown));
}

void HunterController::ShotNet(Zombie& target)
{
    --ammoCounter;
    Engine::Rigidbody* anchor = target.GetRopeAnchor();
    ::NetAnimator* launcher = netAnimator.Get();
    Net* net = launcher != nullptr ? launcher->ActiveNet() : nullptr;
    if (net != nullptr)
        net->GetTransform().SetLocalScale(glm::vec3(GetNetScale()));
    if (launcher != nullptr && anchor != nullptr)
    {
        Engine::Ref<HunterController> self(this);
        Engine::Ref<Zombie> aimed(&target);
        Engine::Ref<Net> thrown(net);
        launcher->PlayShot(&anchor->GetTransform(),
                           [self, aimed, thrown](RopeDrawer* rope)
                           {
                               if (HunterController* hunter = self.Get())
                                   hunter->OnNetLanded(aimed, thrown.Get(), rope);
                           });
    }
    aimZoneDisplay.Hide();
    if (::HunterUI* ui = hunterUI.Get())
        ui->HideBar();
    cooldownCoroutine = StartRoutine(AfterCooldown(netCooldown));
}

void HunterController::OnNetLanded(Engine::Ref<Zombie> aimed, Net* net, RopeDrawer* rope)
{
    Zombie* target = aimed.Get();
    netLanding.Land(GetWorld().GetService<Engine::PhysicsWorld>(), target, net, rope, hunterLevel);
    if (target != nullptr)
        OnKill.Invoke(*target);
    if (!isAiMode)
        KillFeedback();
}

Engine::Routine HunterController::AfterCooldown(float seconds)
{
    co_await Engine::WaitSeconds{seconds};
    cooldownCoroutine = {};
    // The target has to go first, or TryHuntZombies would take the hunter for busy and return.
    ClearTarget();
    TryHuntZombies();
}

// Runs on its own without a stored handle, so StopAim does not cancel the feedback when the target
// leaves.
Engine::Routine HunterController::KillFeedbackLater(float seconds)
{
    co_await Engine::WaitSeconds{seconds};
    KillFeedback();
}

void HunterController::KillFeedback()
{
    if (CameraShaker* shaker = CameraShaker::InstanceOrNull(); shaker != nullptr && onKillCameraShakePreset != nullptr)
        shaker->Shake(onKillCameraShakePreset);
    Taptic::Medium();
}

void HunterController::FixedUpdate()
{
    // The rope pull: a pure spring toward the hunter, as strong as the weapon now in hand.
    if (carried.Empty())
        return;
    carried.Pull(RopeAnchor()->Position(), RopeStrength());
}

void HunterController::DropZombiesInto(std::vector<Zombie*>& out)
{
    carried.DropInto(out);
    sight.Clear();
}

std::vector<Zombie*> HunterController::DropZombies()
{
    std::vector<Zombie*> caught;
    caught.reserve(carried.Zombies().size());
    DropZombiesInto(caught);
    return caught;
}
