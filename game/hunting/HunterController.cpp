#include "game/hunting/HunterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tweens.h"
#include "game/core/flow/IExtractorsLevel.h"
#include "game/hud/HuntZoneUI.h"
#include "game/hud/LevelUI.h"
#include "game/hunting/HarpoonAnimator.h"
#include "game/hunting/HunterUI.h"
#include "game/hunting/Net.h"
#include "game/hunting/NetAnimator.h"
#include "game/hunting/RopeDrawer.h"
#include "game/level/SceneController.h"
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
    return static_cast<int>(std::nearbyint(amount));
}

Zombie* HunterController::CurrentTarget() const { return currentTargetZombie.Get(); }

Engine::Transform* HunterController::RopeAnchor() const
{
    Engine::GameObject* anchor = hunterRopeAnchor.Get();
    return anchor != nullptr ? &anchor->GetTransform() : &GetTransform();
}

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
    if (Engine::GameObject* splash = netSplash.Get())
        splash->GetTransform().SetLocalScale(glm::vec3(GetNetScale()));
}

void HunterController::Init(SceneController* sceneController, ::HunterUI* ui)
{
    initialized = true;
    carriedZombies.reserve(16);
    carriedItems.reserve(16);
    activeRopes.reserve(16);
    zombiesInRange.reserve(32);
    volley.reserve(16);
    zombieManager = Engine::Ref<ZombieManager>(sceneController != nullptr ? sceneController->ZombieManager() : nullptr);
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
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        huntZoneUI = Engine::Ref<HuntZoneUI>(hud->GetHuntZoneUI());
    if (HuntZoneUI* display = huntZoneUI.Get())
        display->HideInstant();
    if (Engine::GameObject* zone = aimZone.Get())
    {
        zone->GetTransform().SetLocalScale(glm::vec3(0.0f));
        zone->SetActive(false);
    }
    // The weapon panel's choice reaches OnWeaponChosen through whoever owns the panel.
    if (Engine::GameObject* splash = netSplash.Get())
        for (Engine::MeshRenderer* renderer : splash->GetComponentsInChildren<Engine::MeshRenderer>(true))
            splashRenderers.emplace_back(renderer);
    SetSplashAlpha(0.0f);
    LoadData();
}

void HunterController::SetLevelFromExtractors(int extractors)
{
    hunterLevel = extractors - 1;
    if (hunterLevel >= 0)
        HideWarning(noMachineWarning);
}

void HunterController::ShowWarning(const std::string& text)
{
    if (isAiMode)
        return;
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->ShowWarningText(text);
}

void HunterController::HideWarning(const std::string& text)
{
    if (isAiMode)
        return;
    if (LevelUI* hud = LevelUI::InstanceOrNull())
        hud->HideWarningText(text);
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
                                              if (Engine::GameObject* splash = netSplash.Get())
                                                  splash->GetTransform().SetLocalScale(glm::vec3(GetNetScale()));
                                      });
}

void HunterController::LoadData()
{
    levelUpSubscription.Release();
    upgradeSubscriptions.clear();
    IExtractorsLevel* extractors =
        SceneController::InstanceOrNull() != nullptr ? SceneController::InstanceOrNull()->ExtractorsLevel() : nullptr;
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
    if (Engine::GameObject* splash = netSplash.Get())
        splash->GetTransform().SetLocalScale(glm::vec3(GetNetScale()));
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
    HideWarning(outOfAmmoWarning);
}

void HunterController::OnWeaponChosen(Weapon weapon) { currentWeapon = Checked(weapon); }

void HunterController::SetRange(Weapon weapon)
{
    const float range = Checked(weapon) == Weapon::Net ? netRange : harpoonRange;
    if (Engine::GameObject* pivot = sightZonePivot.Get())
        pivot->GetTransform().SetLocalScale(glm::vec3(range));
}

void HunterController::RefreshAmmoDisplay()
{
    if (isAiMode)
        return;
    if (HuntZoneUI* display = huntZoneUI.Get())
        display->SetAmmo(ammoCounter, MaxAmmo());
}

void HunterController::SwitchZone(bool on)
{
    HuntZoneUI* display = isAiMode ? nullptr : huntZoneUI.Get();
    Trigger* sight = sightTrigger.Get();
    if (on)
    {
        if (display != nullptr)
        {
            display->Show();
            display->SetLevel(hunterLevel + 1);
            display->SetWeaponIcon(currentWeapon);
            display->SetAmmo(ammoCounter, MaxAmmo());
        }
        // Ranged first: a trigger takes its size when it switches on.
        SetRange(currentWeapon);
        if (sight != nullptr)
            sight->GetGameObject().SetActive(true);
        if (::HarpoonAnimator* harpoon = harpoonAnimator.Get())
            harpoon->ShowModel(currentWeapon == Weapon::Harpoon);
        if (::NetAnimator* net = netAnimator.Get())
            net->ShowModel(currentWeapon == Weapon::Net);
        if (WeaponAnimator* weapon = CurrentAnimator())
            weapon->Equip();
        if (hunterLevel < 0)
            ShowWarning(noMachineWarning);
        return;
    }
    HideWarning(outOfAmmoWarning);
    if (display != nullptr)
        display->Hide();
    if (sight != nullptr)
        sight->GetGameObject().SetActive(false);
    HideAimZone();
    if (WeaponAnimator* weapon = CurrentAnimator())
        weapon->UnEquip();
}

void HunterController::OnZombieEnter(Engine::Collider& collider)
{
    ZombieManager* manager = zombieManager.Get();
    Zombie* zombie = manager != nullptr ? manager->GetZombie(&collider) : nullptr;
    if (zombie == nullptr || zombie->IsDead())
        return;
    for (const auto& known : zombiesInRange)
        if (known.Get() == zombie)
            return;  // a trigger switched off and on reports its guests again
    zombiesInRange.emplace_back(zombie);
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
    std::erase_if(zombiesInRange, [zombie](const Engine::Ref<Zombie>& held) { return held.Get() == zombie || held.Get() == nullptr; });
    zombie->UnMarkLevel();
    zombie->IsAimed = false;
    zombie->UnMarkAim();
    if (currentTargetZombie.Get() != zombie)
        return;
    ClearTarget();
    StopAim();
    if (currentWeapon == Weapon::Net)
        HideNetSplash();
    if (::HunterUI* ui = hunterUI.Get())
        ui->SetProgress(0.0f, aimDrainDuration, aimDrainEase);
    TryHuntZombies();
}

void HunterController::ClearTarget() { currentTargetZombie = nullptr; }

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
    RefreshAmmoDisplay();
    ::HunterUI* ui = hunterUI.Get();
    if (ammoCounter <= 0)
    {
        if (ui != nullptr)
            ui->HideBar();
        HideAimZone();
        ShowWarning(outOfAmmoWarning);
        return;
    }
    if (!ChooseTarget())
    {
        if (ui != nullptr)
            ui->HideBar();
        HideAimZone();
        return;
    }
    if (ui != nullptr)
        ui->ShowBar();
    aimCoroutine = StartRoutine(Aim());
    if (!isAiMode)
        ShowAimZone();
}

bool HunterController::ChooseTarget()
{
    // Zombies caught by another hunter meanwhile leave the list.
    std::erase_if(zombiesInRange, [](const Engine::Ref<Zombie>& held) { return held.Get() == nullptr || held->IsDead(); });
    Zombie* tooStrong = nullptr;
    for (const auto& held : zombiesInRange)
    {
        Zombie* zombie = held.Get();
        if (zombie->IsAimed)
            continue;
        if (zombie->Level() <= hunterLevel)
        {
            zombie->IsAimed = true;
            currentTargetZombie = Engine::Ref<Zombie>(zombie);
            return true;
        }
        tooStrong = zombie;
    }
    if (currentWeapon == Weapon::Harpoon && !isAiMode && tooStrong != nullptr)
    {
        // The volley will bounce off it.
        currentTargetZombie = Engine::Ref<Zombie>(tooStrong);
        return true;
    }
    ClearTarget();
    return false;
}

void HunterController::ShowAimZone()
{
    Engine::GameObject* zone = aimZone.Get();
    if (zone == nullptr)
        return;
    Engine::Tweens::Kill(zone);
    zone->SetActive(true);
    Engine::Tweens::Scale(zone->GetTransform(), 1.0f, zoneChangeDuration)->SetEase(zoneChangeCurve);
}

void HunterController::HideAimZone()
{
    Engine::GameObject* zone = aimZone.Get();
    if (zone == nullptr || !zone->ActiveSelf())
        return;
    Engine::Tweens::Kill(zone);
    Engine::Ref<Engine::GameObject> held(zone);
    Engine::Tweens::Scale(zone->GetTransform(), 0.0f, zoneChangeDuration)
        ->SetEase(zoneChangeCurve)
        .OnComplete(
            [held]
            {
                if (Engine::GameObject* live = held.Get())
                    live->SetActive(false);
            });
}

void HunterController::SetSplashAlpha(float alpha)
{
    splashAlpha = alpha;
    for (const auto& held : splashRenderers)
        if (Engine::MeshRenderer* renderer = held.Get())
            renderer->Tint.a = alpha;
}

void HunterController::FadeNetSplash(float alpha)
{
    Engine::GameObject* splash = netSplash.Get();
    Engine::Ref<HunterController> self(this);
    Engine::Tweens::To([self] { return self ? self->splashAlpha : 0.0f; },
                       [self](float value)
                       {
                           if (HunterController* live = self.Get())
                               live->SetSplashAlpha(value);
                       },
                       alpha, netSplashDuration)
        ->SetTarget(splash)
        .SetEase(netSplashEase);
}

void HunterController::ShowNetSplash(Zombie& target)
{
    Engine::GameObject* splash = netSplash.Get();
    if (splash == nullptr)
        return;
    Engine::Transform& transform = splash->GetTransform();
    transform.SetParent(&target.GetTransform(), false);
    transform.SetLocalPosition(glm::vec3(0.0f, netSplashElevation, 0.0f));
    transform.SetLocalEulerAngles(glm::vec3(90.0f, 0.0f, 0.0f));
    Engine::Tweens::Kill(splash, true);
    FadeNetSplash(1.0f);
}

void HunterController::HideNetSplash()
{
    Engine::GameObject* splash = netSplash.Get();
    if (splash == nullptr)
        return;
    // Back under the hunter, so a zombie taken away does not take the marker with it.
    splash->GetTransform().SetParent(&GetTransform(), true);
    Engine::Tweens::Kill(splash);
    FadeNetSplash(0.0f);
}

Engine::Routine HunterController::Aim()
{
    Zombie* target = currentTargetZombie.Get();
    if (target == nullptr)
        co_return;
    const float total = AimDuration();
    const float drain = aimDrainDuration;
    if (currentWeapon == Weapon::Net)
        ShowNetSplash(*target);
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
        HideNetSplash();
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
    direction = length < 0.00001f ? glm::vec3(0.0f) : direction / length;
    OnShot.Invoke(direction);
    if (currentWeapon == Weapon::Net)
        ShotNet(target);
    else
        ShotHarpoon();
}

void HunterController::ShotHarpoon()
{
    std::erase_if(zombiesInRange, [](const Engine::Ref<Zombie>& held) { return held.Get() == nullptr || held->IsDead(); });
    const size_t n = std::min(static_cast<size_t>(std::max(ammoCounter, 0)), zombiesInRange.size());
    volley.clear();
    for (size_t i = 0; i < n; ++i)
        volley.push_back(zombiesInRange[i].Get());
    for (Zombie* zombie : volley)
    {
        if (zombie->Level() > hunterLevel)
        {
            if (::HarpoonAnimator* harpoon = harpoonAnimator.Get())
                harpoon->PlayRicochet(&zombie->GetTransform());
        }
        else
            ShotHarpoon(*zombie);
    }
    volley.clear();
    // Without a machine every shell bounces off: say why, unless it is already on screen.
    if (hunterLevel < 0 && !isAiMode)
        if (LevelUI* hud = LevelUI::InstanceOrNull(); hud != nullptr && !hud->WarningRunning())
            hud->ShowWarningText(noMachineWarning);
    if (!isAiMode)
        StartRoutine(KillFeedbackLater(shotDelay));
    cooldownCoroutine = StartRoutine(AfterCooldown(harpoonCooldown));
}

void HunterController::ShotHarpoon(Zombie& zombie)
{
    --ammoCounter;
    Engine::Rigidbody* anchor = zombie.GetRopeAnchor();
    ::HarpoonAnimator* harpoon = harpoonAnimator.Get();
    if (harpoon == nullptr || anchor == nullptr)
        return;
    Engine::Ref<Engine::GameObject> shell(harpoon->ActiveShell());
    Engine::Ref<Zombie> caught(&zombie);
    Engine::Ref<Engine::Rigidbody> bone(anchor);
    Engine::Ref<HunterController> self(this);
    harpoon->PlayShot(&anchor->GetTransform(),
                      [self, caught, bone, shell](RopeDrawer* rope)
                      {
                          HunterController* hunter = self.Get();
                          Zombie* zombie = caught.Get();
                          // Caught by someone else while the shell flew: the shell and its rope have nothing to hold.
                          if (hunter == nullptr || zombie == nullptr || zombie->IsDead())
                          {
                              if (rope != nullptr)
                                  rope->Destroy();
                              if (Engine::GameObject* stuck = shell.Get())
                                  stuck->GetWorld().Destroy(stuck);
                              return;
                          }
                          glm::vec3 direction = zombie->GetTransform().Position() - hunter->GetTransform().Position();
                          const float length = glm::length(direction);
                          direction = length < 0.00001f ? glm::vec3(0.0f) : direction / length;
                          zombie->Kill();
                          zombie->OnHarpooned(direction * hunter->shotPushPower, shell.Get());
                          hunter->carriedZombies.emplace_back(zombie);
                          hunter->ConnectVisually(rope);
                          hunter->ConnectPhysically(bone.Get());
                          std::erase_if(hunter->zombiesInRange, [zombie](const Engine::Ref<Zombie>& held) { return held.Get() == zombie; });
                          hunter->OnKill.Invoke(*zombie);
                      });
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
    HideAimZone();
    if (::HunterUI* ui = hunterUI.Get())
        ui->HideBar();
    cooldownCoroutine = StartRoutine(AfterCooldown(netCooldown));
}

void HunterController::OnNetLanded(Engine::Ref<Zombie> aimed, Net* net, RopeDrawer* rope)
{
    Zombie* target = aimed.Get();
    auto* physics = GetWorld().GetService<Engine::PhysicsWorld>();
    if (net != nullptr && target != nullptr && physics != nullptr)
    {
        netHits.resize(static_cast<size_t>(net->Capacity()));
        const int found =
            net->Capacity() > 0 ? physics->OverlapSphere(target->GetTransform().Position(), netWidth, netHits, huntedLayers.Value) : 0;
        ZombieManager* manager = zombieManager.Get();
        for (int i = 0; i < found && manager != nullptr; ++i)
        {
            Zombie* zombie = manager->GetZombie(netHits[static_cast<size_t>(i)]);
            if (zombie == nullptr || zombie->IsDead() || zombie->Level() > hunterLevel)
                continue;
            zombie->Kill();
            zombie->OnNet();
            carriedZombies.emplace_back(zombie);
            net->AddItem(&zombie->GetTransform());
            std::erase_if(zombiesInRange, [zombie](const Engine::Ref<Zombie>& held) { return held.Get() == zombie; });
        }
    }
    if (net != nullptr)
    {
        net->TurnPhysics(true);
        ConnectPhysically(net->Body());
    }
    ConnectVisually(rope);
    if (target != nullptr)
        OnKill.Invoke(*target);
    if (!isAiMode)
        KillFeedback();
}

Engine::Routine HunterController::AfterCooldown(float seconds)
{
    co_await Engine::WaitSeconds{seconds};
    cooldownCoroutine = {};
    ClearTarget();
    TryHuntZombies();
}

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

void HunterController::ConnectVisually(RopeDrawer* rope)
{
    if (rope != nullptr)
        activeRopes.emplace_back(rope);
}

void HunterController::ConnectPhysically(Engine::Rigidbody* body)
{
    if (body != nullptr)
        carriedItems.emplace_back(body);
}

void HunterController::FixedUpdate()
{
    // The rope pull: a pure spring toward the hunter, as strong as the weapon now in hand.
    if (carriedItems.empty())
        return;
    const glm::vec3 anchor = RopeAnchor()->Position();
    const float strength = RopeStrength();
    for (const auto& held : carriedItems)
        if (Engine::Rigidbody* body = held.Get())
            body->AddForce((anchor - body->GetTransform().Position()) * strength, Engine::ForceMode::Force);
}

void HunterController::DropZombiesInto(std::vector<Zombie*>& out)
{
    out.clear();
    for (const auto& held : carriedZombies)
        if (Zombie* zombie = held.Get())
        {
            zombie->GetTransform().SetParent(nullptr, true);  // out of any net
            out.push_back(zombie);
        }
    for (const auto& rope : activeRopes)
        if (RopeDrawer* line = rope.Get())
            line->Destroy();
    zombiesInRange.clear();
    carriedZombies.clear();
    activeRopes.clear();
    carriedItems.clear();
}

std::vector<Zombie*> HunterController::DropZombies()
{
    std::vector<Zombie*> caught;
    caught.reserve(carriedZombies.size());
    DropZombiesInto(caught);
    return caught;
}
