#pragma once

#include "engine/core/Event.h"
#include "engine/core/InlineFunction.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/ImprovedBehaviour.h"
#include "game/core/types/Taste.h"

#include <glm/glm.hpp>

#include <vector>

class ZombieAnimationController;
class ZombieAttack;
class ZombieBehaviour;
class ZombieManager;
class ZombieUI;
class ZoneBounds;

// The hunted creature and, once caught, the extractors' raw material. Each stage of its road is
// entered by one call: caught, harpooned or netted, stacked, handed to the collector, fed to an
// extractor, juiced.
class Zombie : public ImprovedBehaviour
{
public:
    static constexpr int giantLevel = 9;

    bool IsAimed = false;
    Engine::Event<Zombie&> OnDeath;

    void Init(ZombieManager* zombieManager, Taste taste, ZoneBounds* bounds);
    Engine::Rigidbody* GetRopeAnchor();
    void MarkAim();
    void UnMarkAim();
    void MarkLevel();
    void UnMarkLevel();

    void Kill();
    // Takes a spent harpoon shell back from the zombie it rode on.
    using ShellGiveBack = Engine::InlineFunction<void(Engine::GameObject&)>;
    // harpoon rides on the zombie until it is delivered, then shrinks away and goes to giveBack
    // (or is destroyed when there is none).
    void OnHarpooned(glm::vec3 hitDirection, Engine::GameObject* harpoon, ShellGiveBack giveBack = nullptr);
    void OnNet();
    void Stack();
    void OnCollector();
    void OnExtractor();
    void OnJuiced();

    void AlignRagDoll();
    void SetLayer(int layer);
    // Hip and rope anchors built at run time (the kit model's bones) when the scene lists none.
    void SetBody(Engine::Rigidbody* hip, std::vector<Engine::Ref<Engine::Rigidbody>> anchors);

    ZombieBehaviour* Behaviour() const { return behaviour.Get(); }
    int Level() const { return level; }
    Engine::Collider* Collider() const { return col.Get(); }
    Taste ZombieTaste() const { return zombieTaste; }
    ZombieAnimationController* AnimationController() const { return animationController.Get(); }
    ::ZombieUI* GetZombieUI() const { return zombieUI.Get(); }
    Engine::Transform* HipTransform() const;
    Engine::Rigidbody* HipRB() const { return hipRB.Get(); }
    Engine::Rigidbody* MainRB() const { return mainRB.Get(); }
    Engine::GameObject* Shell() const { return shell.Get(); }
    bool IsDead() const { return killed; }

    static void Reflect(Engine::TypeBuilder<Zombie>& type);

private:
    static constexpr size_t DeathListeners = 4;
    static constexpr size_t HarpoonsPerAnchor = 2;

    void RemoveShell();

    Engine::Ref<ZombieBehaviour> behaviour;
    Engine::Ref<ZombieAnimationController> animationController;
    Engine::Ref<ZombieAttack> zombieAttack;
    Engine::Ref<::ZombieUI> zombieUI;
    Engine::Ref<Engine::Collider> col;
    Engine::Ref<Engine::Rigidbody> mainRB;
    Engine::Ref<Engine::Rigidbody> hipRB;
    std::vector<Engine::Ref<Engine::Rigidbody>> ropeAnchors;
    int defaultLayerHash = 0;
    int facilitiesLayerHash = 0;
    Taste zombieTaste = Taste::Green;
    int level = 0;
    Engine::Ref<Engine::GameObject> shell;
    ShellGiveBack giveBackShell;
    // How long a stuck harpoon shell takes to shrink away once the zombie is delivered.
    float shellShrinkDuration = 0.5f;
    bool killed = false;
};
