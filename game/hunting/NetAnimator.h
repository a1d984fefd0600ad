/*
 * Declares a weapon animator whose projectile is a net, with the template, places, timings and
 * curves that shape its throw. The base class supplies the rope handling and calls back into
 * RopeAnchor to learn where a new rope must end. A net has to be loaded, through Init or a reload,
 * before PlayShot can do anything.
 */
#pragma once

#include "engine/core/AnimationCurve.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/hunting/WeaponAnimator.h"

#include <string>

class Net;

// The net launcher: keeps one folded net loaded and throws it in an arc to the target while it
// unfolds, closes and grows to its set size.
class NetAnimator : public WeaponAnimator
{
public:
    // Follows activeNet, so a rope made after a reload ends on the new net; null when none is
    // loaded.
    Engine::Transform* RopeAnchor() const override;
    // Loads a net first and makes its rope second, since the rope ties to whichever net is active.
    void Reload() override;
    // Loads a net without touching the rope; Init uses this one, and Equip adds the rope later.
    void InstantReload() override;
    // The hunter sets the loaded net's scale first; onHit gets the net's rope on landing.
    void PlayShot(Engine::Transform* target, HitCallback onHit) override;

    // Null after a failed reload, so callers must check it.
    Net* ActiveNet() const { return activeNet.Get(); }

    static void Reflect(Engine::TypeBuilder<NetAnimator>& type)
    {
        // Adds the base class's ropeController and model fields to this type's own list.
        ReflectWeapon(type);
        type.Field("shellStayPosition", &NetAnimator::shellStayPosition)
            .Field("shellHolder", &NetAnimator::shellHolder)
            .Field("netPrefab", &NetAnimator::netPrefab)
            .Field("initialNetShape", &NetAnimator::initialNetShape)
            .Field("openedNetShape", &NetAnimator::openedNetShape)
            .Field("closedNetShape", &NetAnimator::closedNetShape)
            .Field("shotDuration", &NetAnimator::shotDuration)
            .Field("jumpPower", &NetAnimator::jumpPower)
            .Field("shotCurve", &NetAnimator::shotCurve)
            .Field("shapeOpenDuration", &NetAnimator::shapeOpenDuration)
            .Field("shapeOpenCurve", &NetAnimator::shapeOpenCurve)
            .Field("shapeCloseDuration", &NetAnimator::shapeCloseDuration)
            .Field("shapeCloseCurve", &NetAnimator::shapeCloseCurve)
            .Field("scaleDuration", &NetAnimator::scaleDuration)
            .Field("scaleCurve", &NetAnimator::scaleCurve)
            .Field("onShotFeedback", &NetAnimator::onShotFeedback);
    }

private:
    // Where a loaded net is placed; the animator's own transform stands in when this is not set.
    Engine::Ref<Engine::GameObject> shellStayPosition;
    // Parent of the loaded net until it is thrown; optional.
    Engine::Ref<Engine::GameObject> shellHolder;
    std::string netPrefab;
    // The three shapes are blend weights for the net, 0 for open and 100 for closed, so 50 loads
    // it half closed.
    int initialNetShape = 50;
    int openedNetShape = 0;
    int closedNetShape = 100;
    float shotDuration = 0.25f;
    float jumpPower = 1.0f;
    Engine::AnimationCurve shotCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float shapeOpenDuration = 0.2f;
    Engine::AnimationCurve shapeOpenCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    float shapeCloseDuration = 0.8f;
    Engine::AnimationCurve shapeCloseCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    // Runs beside the shape tweens; the default of 1 second equals their 0.2 plus 0.8.
    float scaleDuration = 1.0f;
    Engine::AnimationCurve scaleCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
    Engine::Ref<Engine::FeedbackPlayer> onShotFeedback;

    Engine::Ref<Net> activeNet;
};
