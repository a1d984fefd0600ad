/*
 * Builds the rotation once, in Start, as a tween from 0 to 1 inside a sequence that may repeat
 * forever. The callbacks share a base orientation on the heap, which outlives Start. The settings
 * are copied at that moment, so later changes to the fields do not reach the running motion.
 */
#include "game/visuals/ObjectRotateControl.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

void ObjectRotateControl::Start()
{
    Engine::Ref<Engine::GameObject> object(&GetGameObject());
    auto base = std::make_shared<glm::quat>(GetTransform().LocalRotation());
    glm::vec3 amount = _rotateValue;
    bool loop = _isLoop;
    // Additive: each loop adds the rotation on top of where the last one ended.
    auto turn = Engine::Tweens::Value(0.0f, 1.0f, _rotateSpeed,
                                      [object, base, amount](float progress)
                                      {
                                          // Scaling the angles keeps full turns: 360 degrees at
                                          // progress 0.25 gives 90, whereas blending between the
                                          // equal start and end orientations would not move.
                                          if (Engine::GameObject* live = object.Get())
                                              live->GetTransform().SetLocalRotation(*base * glm::quat(glm::radians(amount * progress)));
                                      });
    turn->SetTarget(&GetGameObject()).SetEase(_rotateEaseType);
    turn->OnStepComplete(
        [object, base, amount, loop]
        {
            // Restart takes progress back to 0, so the base must move on: after a 90 degree loop
            // the next begins at 90 instead of snapping back.
            if (loop)
                *base = *base * glm::quat(glm::radians(amount));
        });
    _rotateSequence = Engine::Tweens::CreateSequence();
    _rotateSequence->SetTarget(&GetGameObject());
    _rotateSequence->Append(turn);
    if (_isLoop)
        _rotateSequence->SetLoops(-1, Engine::LoopType::Restart);
}
