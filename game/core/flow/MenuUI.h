/*
 * Holds the menu's UI object and counts ended levels: Start waits for the game's init-completed
 * event, and Init then subscribes to its level-end event.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/SceneSingleton.h"

// The main scene's menu canvas holder; shows the end screens when a level ends.
class MenuUI : public SceneSingleton<MenuUI>
{
public:
    void Start() override;
    void OnDestroy() override;
    void Init();
    void OnLevelEnd(bool playerWon);

    Engine::GameObject* UIHolder() const { return uiHolder.Get(); }
    int LevelEndsSeen() const { return levelEnds; }

    static void Reflect(Engine::TypeBuilder<MenuUI>& type) { type.Field("uiHolder", &MenuUI::uiHolder); }

private:
    Engine::Ref<Engine::GameObject> uiHolder;
    Engine::Subscription initSubscription;
    // Filled in Init rather than Start, so a level end raised before that is not counted.
    Engine::Subscription levelEndSubscription;
    int levelEnds = 0;
};
