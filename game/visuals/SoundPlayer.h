#pragma once

#include "engine/core/Random.h"
#include "engine/scene/AssetField.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/foundation/SceneSingleton.h"
#include "game/visuals/SoundCues.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

// Plays the game's named sound cues through the engine's mixer (silent where there is no sound
// device; the voices still run, so a headless run behaves the same).
class SoundPlayer : public SceneSingleton<SoundPlayer>
{
public:
    // False when the cue is unknown, waits out its interval, or there is no mixer.
    bool Play(std::string_view cue);
    // The same through the scene's player, when there is one.
    static bool PlayCue(std::string_view cue);

    int PlayedCount() const { return played; }
    const std::shared_ptr<const SoundCues>& Cues() const { return cues; }

    static void Reflect(Engine::TypeBuilder<SoundPlayer>& type) { type.Field("cues", &SoundPlayer::cues); }

private:
    std::shared_ptr<const SoundCues> cues;
    std::map<std::string, double, std::less<>> lastPlayed;  // real time of each cue's last play
    // Its own generator: pitch variation must not shift the game's seeded draws.
    Engine::Random variation{0x50554E44};
    int played = 0;
};
