#include "game/hud/HuntZoneUI.h"

#include "engine/tween/Tweens.h"

void HuntZoneUI::Reflect(Engine::TypeBuilder<HuntZoneUI>& type)
{
    type.Field("levelIcon", &HuntZoneUI::levelIcon)
        .Field("levelText", &HuntZoneUI::levelText)
        .Field("ammoText", &HuntZoneUI::ammoText)
        .Field("weaponImage", &HuntZoneUI::weaponImage)
        .Field("harpoonIcon", &HuntZoneUI::harpoonIcon)
        .Field("netIcon", &HuntZoneUI::netIcon)
        .Field("content", &HuntZoneUI::content)
        .Field("showDuration", &HuntZoneUI::showDuration)
        .Field("showCurve", &HuntZoneUI::showCurve)
        .Field("hideDuration", &HuntZoneUI::hideDuration)
        .Field("hideCurve", &HuntZoneUI::hideCurve)
        .Field("bounceCooldown", &HuntZoneUI::bounceCooldown)
        .Field("bounceDuration", &HuntZoneUI::bounceDuration)
        .Field("bouncePower", &HuntZoneUI::bouncePower)
        .Field("alarmColor", &HuntZoneUI::alarmColor)
        .Field("bounceCurve", &HuntZoneUI::bounceCurve);
}

void HuntZoneUI::KillShowHide()
{
    if (showHideSequence)
        showHideSequence->Kill(true);
    showHideSequence.reset();
}

void HuntZoneUI::Show()
{
    KillShowHide();
    Engine::GameObject* panel = content.Get();
    if (panel == nullptr)
        return;
    panel->GetTransform().SetLocalScale(glm::vec3(0.0f));
    showHideSequence = Engine::Tweens::CreateSequence();
    auto grow = Engine::Tweens::Scale(panel->GetTransform(), 1.0f, showDuration);
    grow->SetEase(showCurve);
    showHideSequence->Append(grow);
    std::weak_ptr<Engine::Sequence> running = showHideSequence;
    Engine::Ref<HuntZoneUI> self(this);
    showHideSequence->OnComplete(
        [self, running]
        {
            if (HuntZoneUI* live = self.Get(); live != nullptr && live->showHideSequence == running.lock())
                live->showHideSequence.reset();
        });
}

void HuntZoneUI::Hide()
{
    KillShowHide();
    Engine::GameObject* panel = content.Get();
    if (panel == nullptr)
        return;
    showHideSequence = Engine::Tweens::CreateSequence();
    auto shrink = Engine::Tweens::Scale(panel->GetTransform(), 0.0f, hideDuration);
    shrink->SetEase(hideCurve);
    showHideSequence->Append(shrink);
    std::weak_ptr<Engine::Sequence> running = showHideSequence;
    Engine::Ref<HuntZoneUI> self(this);
    showHideSequence->OnComplete(
        [self, running]
        {
            if (HuntZoneUI* live = self.Get(); live != nullptr && live->showHideSequence == running.lock())
                live->showHideSequence.reset();
        });
}

void HuntZoneUI::HideInstant()
{
    if (Engine::GameObject* panel = content.Get())
        panel->GetTransform().SetLocalScale(glm::vec3(0.0f));
}

void HuntZoneUI::SetLevel(int lvl)
{
    if (Engine::Text* text = levelText.Get())
        text->SetText(std::to_string(lvl));
}

void HuntZoneUI::SetAmmo(int left, int max)
{
    if (Engine::Text* text = ammoText.Get())
        text->SetText(std::to_string(left) + "/" + std::to_string(max));
}

void HuntZoneUI::SetWeaponIcon(Weapon weapon)
{
    if (Engine::Image* image = weaponImage.Get())
        image->Sprite = weapon == Weapon::Net ? netIcon : harpoonIcon;
}

void HuntZoneUI::BounceLevelIcon()
{
    if (levelIconSequence)
        return;  // a bounce and its quiet time drop further requests
    Engine::Image* icon = levelIcon.Get();
    if (icon == nullptr)
        return;
    levelIconSequence = Engine::Tweens::CreateSequence();
    Engine::Tweens::Kill(&icon->GetGameObject(), true);
    auto scale = Engine::Tweens::Scale(icon->GetTransform(), bouncePower, bounceDuration);
    scale->SetEase(bounceCurve);
    levelIconSequence->Join(scale);
    Engine::Tweens::Kill(icon, true);
    Engine::Ref<Engine::Image> target(icon);
    auto colour = Engine::Tweens::To([target] { return target ? target->Color() : Engine::Color(); },
                                     [target](Engine::Color c)
                                     {
                                         if (auto* live = target.Get())
                                             live->SetColor(c);
                                     },
                                     alarmColor, bounceDuration);
    colour->SetTarget(icon).SetEase(bounceCurve);
    levelIconSequence->Join(colour);
    levelIconSequence->AppendInterval(bounceCooldown);
    Engine::Ref<HuntZoneUI> self(this);
    levelIconSequence->AppendCallback(
        [self]
        {
            if (HuntZoneUI* live = self.Get())
                live->levelIconSequence.reset();
        });
}
