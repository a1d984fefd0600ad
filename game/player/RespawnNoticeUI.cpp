#include "game/player/RespawnNoticeUI.h"

#include "engine/core/World.h"
#include "game/player/PlayerHealthController.h"

#include <cmath>

void RespawnNoticeUI::Start()
{
    if (deathSubscription.Active())
        return;
    Init(player.Get());
}

void RespawnNoticeUI::Init(PlayerController* target)
{
    deathSubscription.Release();
    respawnSubscription.Release();
    if (Engine::GameObject* shown = panel.Get())
        shown->SetActive(false);
    PlayerHealthController* health = target != nullptr ? target->HealthController() : nullptr;
    if (health == nullptr)
        return;
    deathSubscription = Engine::Subscription(health->OnDeath, [this] { OnDeath(); });
    respawnSubscription = Engine::Subscription(health->OnRespawn, [this] { OnRespawn(); });
}

void RespawnNoticeUI::OnDestroy()
{
    deathSubscription.Release();
    respawnSubscription.Release();
}

bool RespawnNoticeUI::IsShown() const
{
    Engine::GameObject* shown = panel.Get();
    return shown != nullptr && shown->ActiveSelf();
}

void RespawnNoticeUI::OnDeath()
{
    PlayerController* target = player.Get();
    PlayerHealthController* health = target != nullptr ? target->HealthController() : nullptr;
    remaining = health != nullptr ? health->RespawnDuration() : 0.0f;
    counting = true;
    shownSeconds = -1;
    ShowSeconds(static_cast<int>(std::ceil(remaining)));
    if (Engine::GameObject* shown = panel.Get())
        shown->SetActive(true);
}

void RespawnNoticeUI::OnRespawn()
{
    counting = false;
    shownSeconds = 0;
    if (Engine::GameObject* shown = panel.Get())
        shown->SetActive(false);
}

void RespawnNoticeUI::Update()
{
    if (!counting)
        return;
    remaining = std::max(0.0f, remaining - GetWorld().GetTime().DeltaTime());
    ShowSeconds(std::max(1, static_cast<int>(std::ceil(remaining))));
}

void RespawnNoticeUI::ShowSeconds(int seconds)
{
    // The label changes once a second, not every frame.
    if (seconds == shownSeconds)
        return;
    shownSeconds = seconds;
    Engine::Text* label = countdownText.Get();
    if (label == nullptr)
        return;
    std::string text = countdownFormat;
    const std::string number = std::to_string(seconds);
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
        text.replace(at, 3, number);
    label->SetText(std::move(text));
}
