/*
 * Gives the physics tests a small world to act on, plus a component that writes down trigger
 * callbacks as text. A test builds objects through the helpers, advances the simulation with
 * Steps, then reads transforms, queries the shared physics service or searches a log. The service
 * is registered while the fixture is constructed, so it is already in the world when a test
 * creates its first collider.
 */
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// Records every trigger callback its object hears, as "enter Other", "stay Other", "exit Other".
class TriggerLog : public Engine::Component, public Engine::ITriggerListener
{
public:
    std::vector<std::string> Events;

    void OnTriggerEnter(Engine::Collider& other) override { Events.push_back("enter " + other.GetGameObject().Name()); }
    void OnTriggerStay(Engine::Collider& other) override { Events.push_back("stay " + other.GetGameObject().Name()); }
    void OnTriggerExit(Engine::Collider& other) override { Events.push_back("exit " + other.GetGameObject().Name()); }

    int Count(const std::string& event) const { return static_cast<int>(std::count(Events.begin(), Events.end(), event)); }
    // Events after the last one equal to event; -1 when it never came.
    int CountAfterLast(const std::string& event) const
    {
        // Searches from the back, so the distance from rbegin is the number of newer events. With
        // enter, stay, exit, stay, asking for exit gives 1, and asking for the last event gives 0.
        auto last = std::find(Events.rbegin(), Events.rend(), event);
        return last == Events.rend() ? -1 : static_cast<int>(last - Events.rbegin());
    }
};

// A world with physics, one fixed step (0.02 s) per frame.
class PhysicsTest : public ::testing::Test
{
protected:
    PhysicsTest() : physics(std::make_shared<Engine::PhysicsWorld>()) { world.AddService(physics); }

    void Steps(int count)
    {
        // A count of 50 is one simulated second.
        for (int i = 0; i < count; ++i)
            world.Step(Engine::Time::DefaultFixedDeltaTime);
    }

    Engine::GameObject* Make(const std::string& name, glm::vec3 position, int layer = 0)
    {
        Engine::GameObject* object = world.CreateGameObject(name);
        object->GetTransform().SetPosition(position);
        object->SetLayer(layer);
        return object;
    }

    // A static 20 x 1 x 20 slab whose top is at y = 0.
    Engine::GameObject* Floor(int layer = 0)
    {
        // The centre at -0.5 plus half the height of 1 puts the top at 0. The slab reaches 10
        // units from the origin along X and Z.
        Engine::GameObject* floor = Make("Floor", {0, -0.5f, 0}, layer);
        floor->AddComponent<Engine::BoxCollider>()->SetSize({20, 1, 20});
        return floor;
    }

    // The collider keeps its default size, which the tests rely on being a unit cube: a box made
    // at y = 0.5 stands on the floor with its top at 1.
    Engine::GameObject* DynamicBox(const std::string& name, glm::vec3 position, int layer = 0)
    {
        Engine::GameObject* box = Make(name, position, layer);
        box->AddComponent<Engine::BoxCollider>();
        box->AddComponent<Engine::Rigidbody>();
        return box;
    }

    Engine::World world;
    std::shared_ptr<Engine::PhysicsWorld> physics;
};
