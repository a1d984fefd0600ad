#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <type_traits>

namespace Engine
{
    class GameObject;
    class Transform;
    class World;

    // Behaviour attached to a scene object. The world calls, in this order: Awake once when the
    // object is first active; OnEnable/OnDisable whenever the component becomes active-and-enabled
    // or stops being so; Start once before its first frame; then FixedUpdate every physics step,
    // Update and LateUpdate every frame; OnDestroy at the end of the frame it was destroyed in.
    class Component : public Object
    {
    public:
        Component() = default;
        ~Component() override;

        GameObject& GetGameObject() const { return *gameObject; }
        Transform& GetTransform() const;
        World& GetWorld() const;

        bool Enabled() const { return enabled; }
        void SetEnabled(bool value);
        // Enabled and its object active in the hierarchy (and not destroyed).
        bool IsActiveAndEnabled() const { return liveEnabled && !IsDestroyed(); }

        template <class T>
        T* GetComponent() const;

        // Runs a routine owned by this component: it ends silently when the component is
        // deactivated or destroyed.
        RoutineHandle StartRoutine(Routine routine);
        void StopRoutine(RoutineHandle handle);
        void StopAllRoutines();

        const std::string& TypeName() const;

        virtual void Awake() {}
        virtual void OnEnable() {}
        virtual void Start() {}
        virtual void FixedUpdate() {}
        virtual void Update() {}
        virtual void LateUpdate() {}
        virtual void OnDisable() {}
        virtual void OnDestroy() {}

        // Which per-step callbacks a type overrides: the world only walks those components, so
        // the many that only hold data (renderers, colliders, UI) cost nothing per frame.
        enum Callback : uint8_t
        {
            FixedUpdateCallback = 1,
            UpdateCallback = 2,
            LateUpdateCallback = 4,
            AllCallbacks = 7,
        };
        template <class T>
        static constexpr uint8_t CallbacksOf();
        uint8_t Callbacks() const { return callbacks; }
        // Set by whoever makes the component, before it is attached.
        void SetCallbacks(uint8_t value) { callbacks = value; }

    private:
        friend class World;
        friend class GameObject;
        friend class Scheduler;

        GameObject* gameObject = nullptr;
        const std::string* typeName = nullptr;
        int routineCount = 0;
        int32_t firstRoutine = -1;  // the scheduler's list of this component's routines
        bool enabled = true;
        bool liveEnabled = false;
        bool awoken = false;
        bool started = false;
        bool startQueued = false;
        uint8_t callbacks = AllCallbacks;
    };

    template <class T>
    constexpr uint8_t Component::CallbacksOf()
    {
        uint8_t bits = 0;
        if constexpr (requires { &T::FixedUpdate; })
        {
            if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
                bits |= FixedUpdateCallback;
        }
        else
            bits |= FixedUpdateCallback;
        if constexpr (requires { &T::Update; })
        {
            if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
                bits |= UpdateCallback;
        }
        else
            bits |= UpdateCallback;
        if constexpr (requires { &T::LateUpdate; })
        {
            if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
                bits |= LateUpdateCallback;
        }
        else
            bits |= LateUpdateCallback;
        return bits;
    }
}
