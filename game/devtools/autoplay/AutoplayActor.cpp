#include "game/devtools/autoplay/AutoplayActor.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cstdio>

namespace
{
    float FlatDistance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
}

void AutoplayActor::ReleaseTap(Engine::Input& input, double now)
{
    if (tapHeld && now >= tapRelease)
    {
        input.PushPointer(Engine::PointerPhase::Up, tapPosition);
        tapHeld = false;
    }
}

void AutoplayActor::Press(Engine::Input& input, glm::vec2 at, double now)
{
    tapPosition = at;
    input.PushPointer(Engine::PointerPhase::Down, tapPosition);
    tapHeld = true;
    tapRelease = now + settings.TapSeconds;
    ++taps;
}

void AutoplayActor::Tap(Engine::Input& input, Engine::Button& button, double now)
{
    Engine::RectTransform* rect = button.GetComponent<Engine::RectTransform>();
    if (rect == nullptr)
        return;
    const glm::vec2 at = rect->ScreenRect().Center();
    if (trace)
        std::fprintf(stderr, "[autoplay %.1f] tap %s at (%.0f, %.0f)\n", now, button.GetGameObject().Name().c_str(), at.x, at.y);
    Press(input, at, now);
}

void AutoplayActor::TapCorner(Engine::Input& input, double now) { Press(input, glm::vec2(8.0f, 8.0f), now); }

glm::vec2 AutoplayActor::Move(const AutoplayGoal& goal, const AutoplaySnapshot& seen)
{
    if (goal.Task == AutoplayTask::Hunt)
        return Hunt(seen);
    if (goal.Task == AutoplayTask::Wait || seen.GoalPad == nullptr)
        return glm::vec2(0.0f);
    steering.SetGoal(seen.GoalPadPosition, 0.3f);
    return steering.Steer(seen.Position, seen.Now);
}

glm::vec2 AutoplayActor::Hunt(const AutoplaySnapshot& seen)
{
    const glm::vec3 position = seen.Position;
    const double now = seen.Now;
    if (seen.Prey == nullptr || !seen.HasHunter)
        return glm::vec2(0.0f);
    // Out on the hunting ground while the game still counts the base: the border was not
    // seen, and the hunter will not shoot. Walk back in and cross it again.
    if (seen.PlayerZone != Zone::Hunt && seen.OnHuntingGround)
    {
        if (wrongSideSince < 0.0)
            wrongSideSince = now;
        if (now - wrongSideSince > 3.0)
        {
            recrossUntil = now + 2.5;
            wrongSideSince = -1.0;
        }
    }
    else
        wrongSideSince = -1.0;
    if (now < recrossUntil && seen.CollectorPad != nullptr)
    {
        steering.SetGoal(seen.CollectorPadPosition, 0.3f);
        return steering.Steer(position, now);
    }
    float standOff = std::max(1.0f, seen.WeaponRange * settings.HuntApproach);
    glm::vec3 at = seen.PreyPosition;
    // Close enough: stand still while the hunter aims by itself.
    if (seen.PlayerZone == Zone::Hunt && FlatDistance(position, at) <= standOff)
    {
        steering.Clear();
        return glm::vec2(0.0f);
    }
    // A wandering zombie moves the goal a little all the time; chase it without replanning
    // every frame.
    // The hunter shoots only on the hunting ground: from the base side keep walking in.
    float arrive = seen.PlayerZone == Zone::Hunt ? standOff : 0.3f;
    if (!steering.HasGoal() || FlatDistance(steering.Goal(), at) > 1.0f)
        steering.SetGoal(at, arrive);
    else
        steering.SetGoal(steering.Goal(), arrive);
    return steering.Steer(position, now);
}
