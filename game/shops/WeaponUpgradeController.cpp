#include "game/shops/WeaponUpgradeController.h"

#include "engine/tween/Tweens.h"
#include "game/core/flow/LevelContext.h"
#include "game/hunting/HunterController.h"
#include "game/player/CameraController.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerController.h"
#include "game/shops/panel/WeaponUpgradeUI.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <stdexcept>

void WeaponUpgradeController::Start()
{
    // Without a level hub (a bare test scene) the controller starts itself on its own character.
    if (!IsInitialized() && !LevelContext::HasHub(GetWorld()))
        Init(GetGameObject().GetComponent<PlayerController>());
}

void WeaponUpgradeController::Listen(Engine::Subscription& slot, const std::shared_ptr<const LimitedUpgradableProperty>& property,
                                     void (WeaponUpgradeController::*handler)(int))
{
    slot.Release();
    StoredValue<int>* level = property ? property->GetLevel() : nullptr;
    if (level != nullptr)
        slot = Engine::Subscription(level->OnValueChanged, [this, handler](int value) { (this->*handler)(value); });
}

void WeaponUpgradeController::Init(PlayerController* playerController, CameraController* levelCamera)
{
    initialized = true;
    player = Engine::Ref<PlayerController>(playerController);
    camera = Engine::Ref<CameraController>(levelCamera);
    shopEnteredSubscription.Release();
    if (UpgradeShop* shop = weaponUpgradeShop.Get())
        shopEnteredSubscription = Engine::Subscription(shop->OnShopEntered, [this] { OnWeaponShopEnter(); });
    panelHiddenSubscription.Release();
    weaponChosenSubscription.Release();
    hunterChoiceSubscription.Release();
    if (WeaponUpgradeUI* panel = WeaponUpgradeUI::OfHud())
    {
        // The character's hunter hears a choice first, so the tier shown next is the new weapon's.
        if (HunterController* hunter = Hunter())
        {
            Engine::Ref<HunterController> heard(hunter);
            hunterChoiceSubscription = Engine::Subscription(panel->OnWeaponChosen,
                                                            [heard](Weapon weapon)
                                                            {
                                                                if (HunterController* live = heard.Get())
                                                                    live->OnWeaponChosen(weapon);
                                                            });
        }
        panelHiddenSubscription = Engine::Subscription(panel->OnHide, [this] { OnWeaponShopExit(); });
        weaponChosenSubscription = Engine::Subscription(panel->OnWeaponChosen, [this](Weapon weapon) { OnWeaponSwitch(weapon); });
    }
    Listen(harpoonRangeSubscription, harpoonRangeUpgrade, &WeaponUpgradeController::SetHarpoonTier);
    Listen(harpoonAmmoSubscription, harpoonAmmoUpgrade, &WeaponUpgradeController::SetHarpoonTier);
    Listen(netAmmoSubscription, netAmmoUpgrade, &WeaponUpgradeController::SetNetTier);
    Listen(netWidthSubscription, netWidthUpgrade, &WeaponUpgradeController::SetNetTier);
    // The first showing of the starting weapon's tier is silent.
    if (!isPlayingVFX)
        SetWeaponTier(HeldWeapon());
    isPlayingVFX = true;
}

HunterController* WeaponUpgradeController::Hunter() const
{
    PlayerController* character = player.Get();
    return character != nullptr ? character->HunterController() : nullptr;
}

Weapon WeaponUpgradeController::HeldWeapon() const
{
    HunterController* hunter = Hunter();
    return hunter != nullptr ? hunter->CurrentWeapon() : chosenWeapon;
}

void WeaponUpgradeController::SetWeaponTier(Weapon weapon)
{
    switch (weapon)
    {
    case Weapon::Net:
        SetNetTier();
        return;
    case Weapon::Harpoon:
        SetHarpoonTier();
        return;
    }
    throw std::out_of_range("WeaponUpgradeController::SetWeaponTier: weapon " + std::to_string(static_cast<int>(weapon)));
}

int WeaponUpgradeController::HarpoonTier() const
{
    int ammo = harpoonAmmoUpgrade ? harpoonAmmoUpgrade->Level() : 0;
    int range = harpoonRangeUpgrade ? harpoonRangeUpgrade->Level() : 0;
    return std::min(ammo, range);
}

int WeaponUpgradeController::NetTier() const
{
    int ammo = netAmmoUpgrade ? netAmmoUpgrade->Level() : 0;
    int width = netWidthUpgrade ? netWidthUpgrade->Level() : 0;
    return std::min(ammo, width);
}

void WeaponUpgradeController::SetHarpoonTier(int) { ShowTier(harpoonTierMeshes, HarpoonTier()); }

void WeaponUpgradeController::SetNetTier(int) { ShowTier(netTierMeshes, NetTier()); }

void WeaponUpgradeController::ShowTier(const std::vector<std::shared_ptr<const ModelMesh>>& meshes, int tier)
{
    if (isPlayingVFX)
        if (Engine::ParticleSystem* particles = onWeaponTierParticle.Get())
            particles->Play();
    Engine::MeshRenderer* holder = weaponMesh.Get();
    if (holder == nullptr || meshes.empty())
        return;
    // A level above the last model keeps the top model rather than reading past the list.
    const auto& model = meshes[static_cast<size_t>(std::clamp(tier, 0, static_cast<int>(meshes.size()) - 1))];
    if (model)
        holder->SetMesh(model->Mesh());
}

void WeaponUpgradeController::OnWeaponShopEnter()
{
    if (CameraController* framing = camera.Get())
        framing->OnWeaponShop();
    Engine::Transform& body = GetTransform();
    if (Engine::GameObject* stand = playerStandPosition.Get())
        Engine::Tweens::Move(body, stand->GetTransform().Position(), faceDuration)->SetEase(faceEase);
    if (glm::dot(faceDirection, faceDirection) > 1e-6f)
    {
        glm::quat look = glm::quatLookAtLH(glm::normalize(faceDirection), glm::vec3(0.0f, 1.0f, 0.0f));
        Engine::Tweens::Rotate(body, look, faceDuration)->SetEase(faceEase);
    }
    if (PlayerController* character = player.Get())
        if (PlayerAnimationController* animation = character->AnimationController())
            animation->TurnHoldWeapon(true);
}

void WeaponUpgradeController::OnWeaponShopExit()
{
    if (CameraController* framing = camera.Get())
        framing->OnPlayerZoneChanged(Zone::Cafe);
    if (PlayerController* character = player.Get())
        if (PlayerAnimationController* animation = character->AnimationController())
            animation->TurnHoldWeapon(false);
}

void WeaponUpgradeController::OnWeaponSwitch(Weapon weapon)
{
    // The character's hunter heard the choice first and switched its weapon.
    chosenWeapon = weapon;
    SetWeaponTier(weapon);
}
