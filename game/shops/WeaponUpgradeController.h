#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/AssetField.h"
#include "engine/tween/EaseField.h"
#include "game/core/types/Weapon.h"
#include "game/shops/ModelMesh.h"
#include "game/upgrades/LimitedUpgradableProperty.h"
#include "game/upgrades/UpgradeShop.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class CameraController;
class HunterController;
class PlayerController;

// On the character: while the weapon shop's panel is open it parks the character at the shop
// facing the shop's way with the weapon in hand, and it keeps the held weapon's model in step
// with the weapon's upgrade tier.
class WeaponUpgradeController : public Engine::Component
{
public:
    void Start() override;
    // levelCamera: the level camera that frames the shop (none in a bare scene).
    void Init(PlayerController* playerController, CameraController* levelCamera = nullptr);

    // Throws std::out_of_range for a value that is no weapon.
    void SetWeaponTier(Weapon weapon);
    // The argument (a new level) is not used: the tier is read from both upgrades.
    void SetHarpoonTier(int lvl = 0);
    void SetNetTier(int lvl = 0);
    void OnWeaponShopEnter();
    void OnWeaponShopExit();
    void OnWeaponSwitch(Weapon weapon);

    // The smaller of the two tier-giving levels of each weapon.
    int HarpoonTier() const;
    int NetTier() const;
    bool IsInitialized() const { return initialized; }

    static void Reflect(Engine::TypeBuilder<WeaponUpgradeController>& type)
    {
        type.Field("weaponUpgradeShop", &WeaponUpgradeController::weaponUpgradeShop)
            .Field("playerStandPosition", &WeaponUpgradeController::playerStandPosition)
            .Field("harpoonRangeUpgrade", &WeaponUpgradeController::harpoonRangeUpgrade)
            .Field("harpoonAmmoUpgrade", &WeaponUpgradeController::harpoonAmmoUpgrade)
            .Field("netAmmoUpgrade", &WeaponUpgradeController::netAmmoUpgrade)
            .Field("netWidthUpgrade", &WeaponUpgradeController::netWidthUpgrade)
            .Field("weaponMesh", &WeaponUpgradeController::weaponMesh)
            .Field("harpoonTierMeshes", &WeaponUpgradeController::harpoonTierMeshes)
            .Field("netTierMeshes", &WeaponUpgradeController::netTierMeshes)
            .Field("faceDirection", &WeaponUpgradeController::faceDirection)
            .Field("faceDuration", &WeaponUpgradeController::faceDuration)
            .Field("faceEase", &WeaponUpgradeController::faceEase)
            .Field("onWeaponTierParticle", &WeaponUpgradeController::onWeaponTierParticle);
    }

private:
    HunterController* Hunter() const;
    // The weapon the character holds now.
    Weapon HeldWeapon() const;
    void ShowTier(const std::vector<std::shared_ptr<const ModelMesh>>& meshes, int tier);
    void Listen(Engine::Subscription& slot, const std::shared_ptr<const LimitedUpgradableProperty>& property,
                void (WeaponUpgradeController::*handler)(int));

    Engine::Ref<UpgradeShop> weaponUpgradeShop;
    Engine::Ref<Engine::GameObject> playerStandPosition;
    std::shared_ptr<const LimitedUpgradableProperty> harpoonRangeUpgrade;
    std::shared_ptr<const LimitedUpgradableProperty> harpoonAmmoUpgrade;
    std::shared_ptr<const LimitedUpgradableProperty> netAmmoUpgrade;
    std::shared_ptr<const LimitedUpgradableProperty> netWidthUpgrade;
    Engine::Ref<Engine::MeshRenderer> weaponMesh;
    std::vector<std::shared_ptr<const ModelMesh>> harpoonTierMeshes;
    std::vector<std::shared_ptr<const ModelMesh>> netTierMeshes;
    glm::vec3 faceDirection{1.0f, 0.0f, -1.0f};
    float faceDuration = 0.5f;
    Engine::Ease faceEase = Engine::Ease::InOutCubic;
    Engine::Ref<Engine::ParticleSystem> onWeaponTierParticle;

    Engine::Ref<PlayerController> player;
    Engine::Ref<CameraController> camera;
    bool isPlayingVFX = false;
    bool initialized = false;
    // A character without a hunter holds the last weapon chosen in the panel.
    Weapon chosenWeapon = Weapon::Harpoon;
    Engine::Subscription shopEnteredSubscription;
    Engine::Subscription panelHiddenSubscription;
    Engine::Subscription hunterChoiceSubscription;
    Engine::Subscription weaponChosenSubscription;
    Engine::Subscription harpoonRangeSubscription;
    Engine::Subscription harpoonAmmoSubscription;
    Engine::Subscription netAmmoSubscription;
    Engine::Subscription netWidthSubscription;
};
