/*
 * Implements the state changes of a scene object: layer clamping, activation and taking ownership
 * of components. Activation flows downward, since each object combines its own flag with its
 * parent's cached result and passes changes on to its components and children. Both attach paths
 * set the component's back pointer and store it before telling the world.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"

namespace Engine
{
    GameObject::GameObject(World& owner, std::string objectName) : world(owner), transform(*this) { SetName(std::move(objectName)); }

    GameObject::~GameObject() = default;

    void GameObject::SetLayer(int value) { layer = value < 0 ? 0 : (value > 31 ? 31 : value); }

    Scene* GameObject::GetScene() const
    {
        const Transform* at = &transform;
        while (at->Parent() != nullptr)
            at = at->Parent();
        return at->GetGameObject().scene;
    }

    void GameObject::SetActive(bool value)
    {
        if (activeSelf == value)
            return;
        activeSelf = value;
        RefreshActiveInHierarchy();
    }

    void GameObject::RefreshActiveInHierarchy()
    {
        const Transform* parent = transform.Parent();
        bool now = activeSelf && !IsDestroyed() && (parent == nullptr || parent->GetGameObject().activeInHierarchy);
        // An unchanged result ends the walk here, because a child's result depends only on its own
        // state and this flag.
        if (now == activeInHierarchy)
            return;
        // Stored before the loops, as the children read it through their parent.
        activeInHierarchy = now;
        // Index loops: a callback may add components or children.
        for (size_t i = 0; i < components.size(); ++i)
            world.RefreshComponent(*components[i]);
        for (size_t i = 0; i < transform.children.size(); ++i)
            transform.children[i]->gameObject.RefreshActiveInHierarchy();
    }

    Component* GameObject::AttachDeferred(std::unique_ptr<Component> component, const std::string* typeName)
    {
        component->gameObject = this;
        component->typeName = typeName;
        Component* raw = component.get();
        components.push_back(std::move(component));
        world.OnComponentAttached(*raw, false);
        return raw;
    }

    void GameObject::Attach(std::unique_ptr<Component> component, bool wake)
    {
        component->gameObject = this;
        Component* raw = component.get();
        components.push_back(std::move(component));
        world.OnComponentAttached(*raw, wake);
    }
}
