#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/player/PlayerController.h"

#include <string>

// What the HUD says while the character is down: a short notice and the seconds left until it
// stands up again in the base. Hidden the rest of the time.
class RespawnNoticeUI : public Engine::Component
{
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Init(PlayerController* target);

    bool IsShown() const;
    // The whole seconds the countdown reads now; 0 while hidden.
    int ShownSeconds() const { return shownSeconds; }

    static void Reflect(Engine::TypeBuilder<RespawnNoticeUI>& type)
    {
        type.Field("player", &RespawnNoticeUI::player)
            .Field("panel", &RespawnNoticeUI::panel)
            .Field("countdownText", &RespawnNoticeUI::countdownText)
            .Field("countdownFormat", &RespawnNoticeUI::countdownFormat);
    }

private:
    void OnDeath();
    void OnRespawn();
    void ShowSeconds(int seconds);

    Engine::Ref<PlayerController> player;
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::Text> countdownText;
    // "{0}" stands for the seconds left.
    std::string countdownFormat = "{0}";

    float remaining = 0.0f;
    int shownSeconds = 0;
    bool counting = false;
    Engine::Subscription deathSubscription;
    Engine::Subscription respawnSubscription;
};
