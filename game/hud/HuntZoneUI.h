#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/types/Weapon.h"

#include <memory>
#include <string>

// The hunt-zone HUD panel: hunter level, weapon icon, ammunition, and a level icon that flashes
// when a hunter meets a zombie too strong to catch.
class HuntZoneUI : public ImprovedBehaviour
{
public:
    void Show();
    void Hide();
    void HideInstant();
    void SetLevel(int lvl);
    void SetAmmo(int left, int max);
    void SetWeaponIcon(Weapon weapon);
    void BounceLevelIcon();
    bool Bouncing() const { return levelIconSequence != nullptr; }

    static void Reflect(Engine::TypeBuilder<HuntZoneUI>& type);

private:
    void KillShowHide();

    Engine::Ref<Engine::Image> levelIcon;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::Text> ammoText;
    Engine::Ref<Engine::Image> weaponImage;
    std::string harpoonIcon = "harpoon";
    std::string netIcon = "net";
    Engine::Ref<Engine::GameObject> content;
    float showDuration = 0.5f;
    Engine::AnimationCurve showCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float hideDuration = 0.5f;
    Engine::AnimationCurve hideCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    float bounceCooldown = 3.0f;
    float bounceDuration = 1.0f;
    float bouncePower = 0.25f;
    Engine::Color alarmColor{1, 0, 0, 1};
    Engine::AnimationCurve bounceCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    std::shared_ptr<Engine::Sequence> showHideSequence;
    std::shared_ptr<Engine::Sequence> levelIconSequence;
};
