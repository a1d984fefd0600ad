#pragma once

namespace Engine
{
    class Collider;

    // Components that want trigger callbacks derive from this as well as from Component.
    // Both objects of an overlapping pair hear about it; the argument is the other collider.
    class ITriggerListener
    {
    public:
        virtual ~ITriggerListener() = default;
        virtual void OnTriggerEnter(Collider& other) {}
        // Every physics step while the overlap lasts.
        virtual void OnTriggerStay(Collider& other) {}
        virtual void OnTriggerExit(Collider& other) {}
    };
}
