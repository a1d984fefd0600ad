#pragma once

#include "engine/core/Object.h"
#include "engine/tween/EaseField.h"

#include <vector>

namespace Engine
{
    class GameObject;
    class MeshRenderer;
    class Transform;
}

// The flat marker under the zombie a net is aimed at (sprites always face the camera); its
// meshes fade together. The object and its timing are the hunter's fields.
class NetSplashMarker
{
public:
    NetSplashMarker(const Engine::Ref<Engine::GameObject>& splash, const float& elevation, const float& duration, const Engine::Ease& ease)
        : splash(splash), elevation(elevation), duration(duration), ease(ease)
    {
    }

    // The owner's life bounds the fades: a fade outliving it stops changing anything.
    void Init(Engine::Object& owner);
    void Resize(float scale);
    void Show(Engine::Transform& target);
    // Back under home, so a zombie taken away does not take the marker with it.
    void Hide(Engine::Transform& home);
    void SetAlpha(float value);
    float Alpha() const { return alpha; }

private:
    void Fade(float to);

    const Engine::Ref<Engine::GameObject>& splash;
    const float& elevation;
    const float& duration;
    const Engine::Ease& ease;
    Engine::Ref<Engine::Object> owner;
    std::vector<Engine::Ref<Engine::MeshRenderer>> renderers;
    float alpha = 0.0f;
};
