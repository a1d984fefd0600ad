/*
 * Declares a component whose settings are read from scene fields and put to use in Start, which
 * builds the sequence kept here.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/tween/EaseField.h"
#include "engine/tween/Sequence.h"

#include <memory>

// Rotates by a fixed amount over a fixed time, once or forever.
class ObjectRotateControl : public Engine::Component
{
public:
    void Start() override;

    static void Reflect(Engine::TypeBuilder<ObjectRotateControl>& type)
    {
        type.Field("_isLoop", &ObjectRotateControl::_isLoop)
            .Field("_rotateEaseType", &ObjectRotateControl::_rotateEaseType)
            .Field("_rotateValue", &ObjectRotateControl::_rotateValue)
            .Field("_rotateSpeed", &ObjectRotateControl::_rotateSpeed);
    }

private:
    bool _isLoop = true;
    Engine::Ease _rotateEaseType = Engine::Ease::Linear;
    // Euler angles in degrees covered by one loop, applied on top of the object's starting local
    // rotation.
    glm::vec3 _rotateValue{0.0f, 360.0f, 0.0f};
    // Used as the duration of one loop, so a larger value turns more slowly: 360 degrees over 2 is
    // 180 degrees per second.
    float _rotateSpeed = 2.0f;
    std::shared_ptr<Engine::Sequence> _rotateSequence;
};
