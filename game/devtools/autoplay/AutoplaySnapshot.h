#pragma once

#include "game/core/types/Zone.h"

#include <glm/glm.hpp>

namespace Engine
{
    class Button;
    class GameObject;
}
class Extractor;
class PopUpUI;
class UpgradableProperty;
class Zombie;

// The cheapest upgrade in sight and where it is bought.
struct AutoplayUpgradeChoice
{
    const UpgradableProperty* Property = nullptr;
    Engine::GameObject* Pad = nullptr;
    int Price = 0;
};

// What the built-in player sees of the level in one frame, as a player sees the screen. Filled
// by the perception, read by the planner and the actor; it holds no decision.
struct AutoplaySnapshot
{
    double Now = 0.0;
    int Coins = 0;
    bool HasSave = false;
    // What is left to pay on the next extractor; 0 when no price is set yet.
    int ExtractorPrice = 0;
    Engine::GameObject* PayPad = nullptr;
    Engine::GameObject* CollectorPad = nullptr;
    glm::vec3 CollectorPadPosition{0.0f};

    // The character.
    glm::vec3 Position{0.0f};
    Zone PlayerZone = Zone::Cafe;
    bool OnHuntingGround = false;
    int ZombiesCarried = 0;
    bool ZombiesEmpty = true;
    int Products = 0;
    bool ProductsEmpty = true;
    bool ProductsFull = false;
    bool HasHealth = false;
    int Health = 0;
    int MaxHealth = 0;
    int CarryLimit = 1;

    // Its hunter.
    bool HasHunter = false;
    bool AmmoLeft = false;
    int HunterCarried = 0;
    float WeaponRange = 0.0f;
    // The zombie to hunt; looked for only while hunting or choosing.
    bool PreyLooked = false;
    Zombie* Prey = nullptr;
    glm::vec3 PreyPosition{0.0f};

    // The sell counter.
    bool HasSeller = false;
    Engine::GameObject* DeliverPad = nullptr;
    Engine::GameObject* MoneyPad = nullptr;
    bool HasMoney = false;
    bool MoneyEmpty = true;
    int Money = 0;

    // The goal's own pad and machine.
    Engine::GameObject* GoalPad = nullptr;
    bool GoalPadActive = false;
    glm::vec3 GoalPadPosition{0.0f};
    bool GoalMachineHasBottles = false;

    // On screen, and the player's own hand.
    bool WelcomeBack = false;
    Engine::Button* CollectButton = nullptr;  // only while it answers
    PopUpUI* OpenPanel = nullptr;
    bool TapHeld = false;
    bool Arrived = false;

    // Looked at only when choosing what to do next.
    Engine::GameObject* HirePad = nullptr;
    AutoplayUpgradeChoice Upgrade;
    Extractor* BottleMachine = nullptr;
    Engine::GameObject* BottlePad = nullptr;
};
