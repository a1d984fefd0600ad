#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/AssetField.h"
#include "engine/scene/FieldCodec.h"
#include "engine/tween/EaseField.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/triggers/Trigger.h"
#include "game/core/types/Weapon.h"
#include "game/core/types/Zone.h"
#include "game/hunting/AimZoneDisplay.h"
#include "game/hunting/HarpoonVolley.h"
#include "game/hunting/HuntCatch.h"
#include "game/hunting/HuntSight.h"
#include "game/hunting/HuntZoneDisplay.h"
#include "game/hunting/NetLanding.h"
#include "game/hunting/NetSplashMarker.h"
#include "game/upgrades/UpgradableProperty.h"
#include "game/visuals/CameraShakePreset.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HarpoonAnimator;
class HunterUI;
class Net;
class NetAnimator;
class RopeDrawer;
class WeaponAnimator;
class Zombie;
class ZombieManager;

// Hunting shared by the player and the AI assistant: keeps the zombies in sight, aims at the
// first catchable one, fires a harpoon volley or a net, and drags the catch on ropes until its
// owner reaches the base. Ammunition is counted per trip.
class HunterController : public ImprovedBehaviour
{
public:
    // Net width that corresponds to a scale of 1; GetNetScale divides by it, so a width of 2 gives
    // 0.5.
    static constexpr float NetScaleMultiplier = 4.0f;

    // Raised on landing: for each harpooned zombie, but once for a whole net.
    Engine::Event<Zombie&> OnKill;
    // Carries the unit direction from hunter to target, or zero when they coincide, and is raised
    // before the round is spent.
    Engine::Event<glm::vec3> OnShot;

    void Init(::ZombieManager* zombies, ::HunterUI* hunterUI);
    void FixedUpdate() override;
    void OnDestroy() override;

    void Reload();
    // Counts the zombies the owner already holds besides the ropes (the character's back, where
    // those the collector had no room for stay); with the ropes they are held to maxZombiesHeld.
    void SetHeldZombies(std::function<int()> held) { heldZombies = std::move(held); }
    int MaxZombiesHeld() const { return maxZombiesHeld; }
    void SetMaxZombiesHeld(int most) { maxZombiesHeld = most; }
    // True while the ropes and the back hold as many zombies as the hunter may: it aims at none.
    bool HandsFull() const;
    void SwitchZone(bool on);
    // Hands over and forgets everything carried, in catching order.
    std::vector<Zombie*> DropZombies();
    void DropZombiesInto(std::vector<Zombie*>& out);
    void OnWeaponChosen(Weapon weapon);
    void LoadData();

    int CarriedZombiesAmount() const { return carried.Count(); }
    int Level() const { return hunterLevel; }
    Weapon CurrentWeapon() const { return currentWeapon; }
    bool IsAmmoLeft() const { return ammoCounter > 0; }
    int AmmoCounter() const { return ammoCounter; }
    float CooldownDuration() const;
    float RopeStrength() const;
    float AimDuration() const;
    int MaxAmmo() const;
    float GetNetScale() const { return netWidth / NetScaleMultiplier; }
    bool IsAiMode() const { return isAiMode; }

    Zombie* CurrentTarget() const;
    const std::vector<Engine::Ref<Zombie>>& ZombiesInRange() const { return sight.Zombies(); }
    const std::vector<Engine::Ref<Zombie>>& CarriedZombies() const { return carried.Zombies(); }
    const std::vector<Engine::Ref<Engine::Rigidbody>>& CarriedItems() const { return carried.Items(); }
    const std::vector<Engine::Ref<RopeDrawer>>& ActiveRopes() const { return carried.Ropes(); }
    ::HarpoonAnimator* HarpoonAnimator() const { return harpoonAnimator.Get(); }
    ::NetAnimator* NetAnimator() const { return netAnimator.Get(); }
    Engine::GameObject* AimZone() const { return aimZone.Get(); }
    Engine::GameObject* NetSplash() const { return netSplash.Get(); }
    float NetSplashAlpha() const { return splashMarker.Alpha(); }
    Engine::Transform* RopeAnchor() const;
    float HarpoonRange() const { return harpoonRange; }
    float NetRange() const { return netRange; }
    float NetWidth() const { return netWidth; }
    const std::string& OutOfAmmoWarning() const { return outOfAmmoWarning; }
    const std::string& NoMachineWarning() const { return noMachineWarning; }

    // Direct settings, for a hunter set up in code (tests, tools).
    void SetLevel(int level) { hunterLevel = level; }
    // LoadData, which Init calls, overwrites values that have an upgrade, so call this after Init.
    void SetValues(float harpoonRangeValue, float harpoonAmountValue, float netRangeValue, float netAmountValue, float netWidthValue);

    static void Reflect(Engine::TypeBuilder<HunterController>& type);

private:
    void OnZombieEnter(Engine::Collider& collider);
    void OnZombieExit(Engine::Collider& collider);
    void TryHuntZombies();
    bool ChooseTarget();
    Engine::Routine Aim();
    void Shot(Zombie& target);
    void ShotHarpoon();
    void ShotNet(Zombie& target);
    void OnNetLanded(Engine::Ref<Zombie> target, Net* net, RopeDrawer* rope);
    Engine::Routine AfterCooldown(float seconds);
    Engine::Routine KillFeedbackLater(float seconds);
    void KillFeedback();
    void SetRange(Weapon weapon);
    WeaponAnimator* CurrentAnimator() const;
    void ClearTarget();
    void StopAim();
    void SetLevelFromExtractors(int extractors);
    void FollowUpgrade(const std::shared_ptr<const UpgradableProperty>& upgrade, float& value, bool netWidthValue);
    static Weapon Checked(Weapon weapon);

    // Ai
    bool isAiMode = false;
    float aiHarpoonRange = 3.0f;
    int aiHarpoonAmount = 3;
    // Params
    float shotPushPower = 250.0f;
    float harpoonAimDuration = 1.0f;
    float netAimDuration = 2.0f;
    float harpoonCooldown = 0.25f;
    float netCooldown = 2.0f;
    Engine::Ref<Engine::GameObject> hunterRopeAnchor;
    Engine::LayerMask huntedLayers;
    // Mode
    Engine::Ref<Trigger> sightTrigger;
    Engine::Ref<Engine::GameObject> aimZone;
    float zoneChangeDuration = 0.5f;
    Engine::AnimationCurve zoneChangeCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    // UI
    std::string outOfAmmoWarning = "弹药用完了！";
    std::string handsFullWarning;
    int maxZombiesHeld = 0;
    std::function<int()> heldZombies;
    // Shown when the character walks out to hunt before any machine is bought: nothing can be caught yet.
    std::string noMachineWarning = "需要先购买提取器！";
    float aimDrainDuration = 0.2f;
    Engine::Ease aimBarFillEase = Engine::Ease::Linear;
    Engine::Ease aimDrainEase = Engine::Ease::InCubic;
    // Weapon animation
    float shotDelay = 0.5f;
    Weapon currentWeapon = Weapon::Harpoon;
    Engine::Ref<::HarpoonAnimator> harpoonAnimator;
    Engine::Ref<::NetAnimator> netAnimator;
    // Net splash
    // A flat marker on the ground (sprites always face the camera); its meshes fade together.
    Engine::Ref<Engine::GameObject> netSplash;
    float netSplashElevation = 0.5f;
    float netSplashDuration = 0.5f;
    Engine::Ease netSplashEase = Engine::Ease::InOutCubic;
    // Ropes
    float harpoonRopeStrength = 50.0f;
    float netRopeStrength = 100.0f;
    // Upgrades
    Engine::Ref<Engine::GameObject> sightZonePivot;
    std::shared_ptr<const UpgradableProperty> harpoonRangeUpgrades;
    std::shared_ptr<const UpgradableProperty> harpoonAmountUpgrades;
    std::shared_ptr<const UpgradableProperty> netAmountUpgrades;
    std::shared_ptr<const UpgradableProperty> netRangeUpgrades;
    std::shared_ptr<const UpgradableProperty> netWidthUpgrades;
    // Camera shake
    std::shared_ptr<const CameraShakePreset> onKillCameraShakePreset;

    float harpoonRange = 0.0f;
    float harpoonAmount = 0.0f;
    float netAmount = 0.0f;
    float netRange = 0.0f;
    float netWidth = 0.0f;
    int hunterLevel = -1;
    Engine::Ref<ZombieManager> zombieManager;
    // One class per concern; they read the designer values above as they stand.
    HuntSight sight;
    HuntCatch carried;
    HarpoonVolley harpoonVolley{harpoonAnimator, shotPushPower, sight, carried, OnKill};
    NetLanding netLanding{netWidth, huntedLayers, zombieManager, sight, carried};
    AimZoneDisplay aimZoneDisplay{aimZone, zoneChangeDuration, zoneChangeCurve};
    NetSplashMarker splashMarker{netSplash, netSplashElevation, netSplashDuration, netSplashEase};
    HuntZoneDisplay huntZoneDisplay{isAiMode};
    Engine::Ref<::HunterUI> hunterUI;
    Engine::Ref<Zombie> currentTargetZombie;
    Engine::RoutineHandle aimCoroutine;
    Engine::RoutineHandle cooldownCoroutine;
    int ammoCounter = 0;
    bool initialized = false;

    // These callbacks capture this and are released in OnDestroy.
    Engine::Subscription enterSubscription;
    Engine::Subscription exitSubscription;
    Engine::Subscription levelUpSubscription;
    std::vector<Engine::Subscription> upgradeSubscriptions;
};
