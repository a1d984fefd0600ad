#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{
    class Object;

    // Shared by an object and every weak reference to it; cleared when the object dies,
    // so a reference held past the object's life reads as none instead of dangling.
    struct LifeToken
    {
        Object* Target = nullptr;
    };

    // Base of scene objects and components: a name, an instance id and a liveness token.
    class Object
    {
    public:
        Object();
        virtual ~Object();
        Object(const Object&) = delete;
        Object& operator=(const Object&) = delete;

        int32_t GetInstanceID() const { return instanceId; }
        // The id the next object will get. A pool that hands out an old copy instead of making one
        // skips the ids the copy would have taken, so objects made later keep theirs (animators
        // stagger their frames by id).
        static int32_t NextInstanceID();
        static void SkipInstanceIDs(int32_t count);
        const std::string& Name() const { return name; }
        // Into the name's own buffer: renaming a reused object allocates nothing once it is long enough.
        void SetName(std::string_view value) { name.assign(value); }

        // True once destruction was requested; such an object counts as none everywhere.
        bool IsDestroyed() const { return destroyed; }

        const std::shared_ptr<LifeToken>& Token() const { return token; }

    protected:
        friend class World;
        void MarkDestroyed() { destroyed = true; }

    private:
        std::shared_ptr<LifeToken> token;
        std::string name;
        int32_t instanceId;
        bool destroyed = false;
    };

    // Weak, liveness-checked reference. Reads as null once the target is destroyed
    // (already when destruction is requested, not only when the memory goes).
    template <class T>
    class Ref
    {
    public:
        Ref() = default;
        Ref(std::nullptr_t) {}
        Ref(T* target)
        {
            if (target != nullptr)
            {
                token = target->Token();
                pointer = target;
            }
        }
        template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
        Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get()))
        {
        }

        T* Get() const
        {
            if (!token || token->Target == nullptr || token->Target->IsDestroyed())
                return nullptr;
            return pointer;
        }
        T* operator->() const { return Get(); }
        T& operator*() const { return *Get(); }
        explicit operator bool() const { return Get() != nullptr; }
        bool operator==(const Ref& other) const { return Get() == other.Get(); }
        bool operator==(std::nullptr_t) const { return Get() == nullptr; }
        bool operator==(const T* other) const { return Get() == other; }
        void Reset()
        {
            token.reset();
            pointer = nullptr;
        }

    private:
        std::shared_ptr<LifeToken> token;
        T* pointer = nullptr;
    };

    // True when the pointer names a live object (not null, not destroyed).
    inline bool IsAlive(const Object* object) { return object != nullptr && !object->IsDestroyed(); }
}
