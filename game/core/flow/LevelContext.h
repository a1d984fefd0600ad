#pragma once

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "game/core/flow/IExtractorsLevel.h"
#include "game/core/units/IPlayerUnit.h"

class TasteDataProvider;

// What the running level offers the objects its hub does not wire (products, customers' icons,
// zombies' looks, thrown nets) and the systems that start themselves in a bare scene: whether a
// hub lives, the player's and the extractors' narrow faces, and the taste catalogue. A World
// service the hub fills; each entry reads null once the component behind it is gone.
class LevelContext
{
public:
    // The world's context, or none before a level hub woke in it.
    static LevelContext* Of(const Engine::World& world) { return world.GetService<LevelContext>(); }
    // True while a level hub lives: the systems it wires then wait for it instead of starting themselves.
    static bool HasHub(const Engine::World& world)
    {
        LevelContext* context = Of(world);
        return context != nullptr && context->hub.Get() != nullptr;
    }

    IPlayerUnit* PlayerUnit() const { return playerUnit.Get(); }
    // The bought-extractors level, or none in a level without production.
    IExtractorsLevel* ExtractorsLevel() const { return extractorsOwner.Get() != nullptr ? extractorsLevel : nullptr; }
    TasteDataProvider* Tastes() const { return tastesOwner.Get() != nullptr ? tastes : nullptr; }

    void SetHub(Engine::Component* owner) { hub = Engine::Ref<Engine::Component>(owner); }
    void SetPlayerUnit(IPlayerUnit* unit) { playerUnit = IPlayerUnit::Handle(unit); }
    void SetExtractorsLevel(Engine::Component* owner, IExtractorsLevel* level)
    {
        extractorsOwner = Engine::Ref<Engine::Component>(owner);
        extractorsLevel = level;
    }
    void SetTastes(Engine::Component* owner, TasteDataProvider* provider)
    {
        tastesOwner = Engine::Ref<Engine::Component>(owner);
        tastes = provider;
    }

private:
    Engine::Ref<Engine::Component> hub;
    IPlayerUnit::Handle playerUnit;
    Engine::Ref<Engine::Component> extractorsOwner;
    IExtractorsLevel* extractorsLevel = nullptr;
    Engine::Ref<Engine::Component> tastesOwner;
    TasteDataProvider* tastes = nullptr;
};
