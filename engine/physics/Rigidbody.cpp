#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletObjects.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
    using namespace PhysicsDetail;

    namespace
    {
        constexpr float MinimumMass = 1e-4f;

        // Bullet damping is the fraction lost per second: match v / (1 + dt * drag) per step.
        float DampingFromDrag(float drag, float dt)
        {
            // Written as negated comparisons so that NaN also ends up here, as does a zero dt,
            // which would otherwise be divided by below.
            if (!(drag > 0.0f) || !(dt > 0.0f))
                return 0.0f;
            // Bullet multiplies velocity by (1 - damping)^dt each step, so the 1/dt power cancels
            // out. With drag 1 and dt 0.02 the damping is about 0.628, and 0.372^0.02 gives back
            // 1/1.02.
            return std::clamp(1.0f - std::pow(1.0f / (1.0f + dt * drag), 1.0f / dt), 0.0f, 1.0f);
        }

        bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
    }

    // The holder exists for the component's whole life, so the methods test bullet->Body and not
    // bullet itself.
    Rigidbody::Rigidbody() : bullet(std::make_unique<PhysicsDetail::BodyBullet>()) {}

    Rigidbody::~Rigidbody()
    {
        // Covers a body destroyed while it is still registered.
        if (physics != nullptr)
            physics->RemoveBody(*this);
    }

    void Rigidbody::Awake()
    {
        // Room for the object's colliders now: a body switched on during play (a rag-doll bone)
        // takes them in without growing the list.
        size_t colliders = 0;
        for (const auto& component : GetGameObject().Components())
            colliders += dynamic_cast<const Collider*>(component.get()) != nullptr;
        parts.reserve(colliders);
    }

    void Rigidbody::OnEnable()
    {
        if (PhysicsWorld* world = PhysicsWorld::Of(*this))
            world->AddBody(*this);
    }

    void Rigidbody::OnDisable()
    {
        if (physics != nullptr)
            physics->RemoveBody(*this);
    }

    Collider* Rigidbody::PartAt(int index) const
    {
        // A single part answers for any index, negative ones included; only with several parts
        // does the index select one.
        if (parts.size() == 1)
            return parts[0];
        if (index >= 0 && static_cast<size_t>(index) < parts.size())
            return parts[static_cast<size_t>(index)];
        return nullptr;
    }

    void Rigidbody::ApplyProperties()
    {
        // Without a Bullet body the setters only store their values, which reach Bullet when this
        // next runs with a body present.
        if (!bullet->Body || physics == nullptr)
            return;
        btRigidBody& body = *bullet->Body;
        int flags = body.getCollisionFlags();
        if (isKinematic)
        {
            body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Zero mass gives a zero inverse mass, so contacts and forces cannot move a kinematic
            // body.
            body.setMassProps(0.0f, btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        }
        else
        {
            body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            // Reflect binds the mass field directly, past the check in SetMass, and Bullet treats
            // a mass of zero as immovable.
            const float m = std::max(mass, MinimumMass);
            btVector3 inertia(0, 0, 0);
            body.getCollisionShape()->calculateLocalInertia(m, inertia);
            body.setMassProps(m, inertia);
            // Undoes the kinematic branch. The state has to be forced because setActivationState
            // will not leave DISABLE_DEACTIVATION; a body in another state, such as asleep, keeps
            // it.
            if (body.getActivationState() == DISABLE_DEACTIVATION)
                body.forceActivationState(ACTIVE_TAG);
        }
        body.updateInertiaTensor();
        const float dt = physics->StepSeconds();
        body.setDamping(DampingFromDrag(drag, dt), DampingFromDrag(angularDrag, dt));
        if (useGravity && !isKinematic)
        {
            // While the disable flag is set, Bullet's world does not overwrite the body's own
            // gravity, so the other branch can hold it at zero.
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(ToBt(physics->Settings().Gravity()));
        }
        else
        {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        body.setAngularFactor(btVector3(freezeRotationX ? 0.0f : 1.0f, freezeRotationY ? 0.0f : 1.0f, freezeRotationZ ? 0.0f : 1.0f));
        // Bullet's solver and forces honour the linear factor; a velocity set directly is masked
        // in SetVelocity.
        body.setLinearFactor(btVector3(freezePositionX ? 0.0f : 1.0f, freezePositionY ? 0.0f : 1.0f, freezePositionZ ? 0.0f : 1.0f));
        // Removes speed the body already had along an axis that has just been frozen.
        body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    }

    void Rigidbody::SetContinuousCollision(bool value) { continuousCollision = value; }

    void Rigidbody::SetMass(float value)
    {
        // NaN compares false with everything, so the range test alone would let it through.
        if (!std::isfinite(value) || value <= 0.0f)
        {
            Log::Warning("Rigidbody on '" + GetGameObject().Name() + "': mass must be positive, kept " + std::to_string(mass),
                         &GetGameObject());
            return;
        }
        mass = value;
        ApplyProperties();
    }

    void Rigidbody::SetIsKinematic(bool value)
    {
        // RagDoll sets this flag on all its bodies whenever it is applied, so an unchanged value
        // must not cost a re-add.
        if (isKinematic == value)
            return;
        isKinematic = value;
        // Bullet sorts bodies into static and moving ones when they are added.
        if (physics != nullptr)
            physics->ReaddBody(*this);
    }

    void Rigidbody::SetUseGravity(bool value)
    {
        useGravity = value;
        ApplyProperties();
    }

    void Rigidbody::SetDrag(float value)
    {
        // Unlike SetMass, a bad value is replaced, not refused: -2, NaN and infinity all become 0.
        drag = std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
        ApplyProperties();
    }

    void Rigidbody::SetAngularDrag(float value)
    {
        angularDrag = std::isfinite(value) ? std::max(0.0f, value) : 0.0f;
        ApplyProperties();
    }

    void Rigidbody::SetFreezeRotation(bool x, bool y, bool z)
    {
        freezeRotationX = x;
        freezeRotationY = y;
        freezeRotationZ = z;
        ApplyProperties();
    }

    void Rigidbody::SetFreezePosition(bool x, bool y, bool z)
    {
        freezePositionX = x;
        freezePositionY = y;
        freezePositionZ = z;
        ApplyProperties();
    }

    glm::vec3 Rigidbody::Velocity() const { return bullet->Body ? ToGlm(bullet->Body->getLinearVelocity()) : pendingVelocity; }
    glm::vec3 Rigidbody::AngularVelocity() const
    {
        return bullet->Body ? ToGlm(bullet->Body->getAngularVelocity()) : pendingAngularVelocity;
    }

    void Rigidbody::SetVelocity(const glm::vec3& value)
    {
        if (!Finite(value))
            return;
        // Picks zero on each frozen axis: (3, 2, 1) with y frozen becomes (3, 0, 1).
        pendingVelocity = glm::mix(value, glm::vec3(0.0f), FreezePosition());
        if (bullet->Body)
        {
            bullet->Body->setLinearVelocity(ToBt(pendingVelocity));
            // Setting a velocity does not wake a sleeping body, which would then stay put.
            bullet->Body->activate(true);
        }
    }

    void Rigidbody::SetAngularVelocity(const glm::vec3& value)
    {
        if (!Finite(value))
            return;
        pendingAngularVelocity = value;
        if (bullet->Body)
        {
            bullet->Body->setAngularVelocity(ToBt(value));
            bullet->Body->activate(true);
        }
    }

    void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode)
    {
        if (!bullet->Body || isKinematic || !Finite(force))
            return;
        btRigidBody& body = *bullet->Body;
        // The same floor as in ApplyProperties, so multiplying by m below cancels Bullet's
        // division by mass exactly.
        const float m = std::max(mass, MinimumMass);
        switch (mode)
        {
        case ForceMode::Force:
            // Forces add up until the next step and act over its length, while impulses change
            // velocity at once. For mass 2, a force of 10 over 0.02 s adds 0.1 to the speed; an
            // impulse of 10 adds 5.
            body.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body.applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body.applyCentralImpulse(ToBt(force * m));
            break;
        }
        body.activate(true);
    }

    void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode)
    {
        if (!bullet->Body || isKinematic || !Finite(torque))
            return;
        btRigidBody& body = *bullet->Body;
        switch (mode)
        {
        case ForceMode::Force:
            body.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
        {
            // Scale by the inertia so the angular acceleration is the one asked for.
            const btMatrix3x3& basis = body.getWorldTransform().getBasis();
            // The inverse inertia is a diagonal in the body's own axes, so the torque is turned
            // into them, divided, and turned back. Asking for 3 with an inverse of 0.5 applies 6,
            // which Bullet scales back to 3. An axis with zero inverse inertia cannot turn and
            // gets no torque.
            const btVector3 inverse = body.getInvInertiaDiagLocal();
            btVector3 local = basis.transpose() * ToBt(torque);
            for (int axis = 0; axis < 3; ++axis)
                local[axis] = inverse[axis] > 0.0f ? local[axis] / inverse[axis] : 0.0f;
            body.applyTorque(basis * local);
            break;
        }
        case ForceMode::Impulse:
            body.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            // Writing the velocity directly bypasses the angular factor that Bullet's torque calls
            // apply, so frozen axes are masked here.
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque) * body.getAngularFactor());
            break;
        }
        body.activate(true);
    }

    // False for kinematic bodies and for those without a Bullet body.
    bool Rigidbody::IsSleeping() const { return bullet->Body && !isKinematic && !bullet->Body->isActive(); }

    void Rigidbody::WakeUp()
    {
        if (bullet->Body)
            bullet->Body->activate(true);
    }
}
