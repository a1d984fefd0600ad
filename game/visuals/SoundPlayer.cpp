/*
 * Looks up a cue, enforces its minimum interval and sends it to the mixer with a varied pitch.
 */
#include "game/visuals/SoundPlayer.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"

bool SoundPlayer::Play(std::string_view name)
{
    const SoundCues::Cue* cue = cues ? cues->Find(name) : nullptr;
    auto* mixer = GetWorld().GetService<Engine::AudioMixer>();
    if (cue == nullptr || mixer == nullptr)
        return false;
    // Unscaled time keeps the interval in real seconds during slow motion.
    double now = GetWorld().GetTime().UnscaledTimeSinceStart();
    auto last = lastPlayed.find(name);
    // A refused play does not touch the stored time: with an interval of 0.5, plays at 0 and 0.3
    // leave 0.5 free to sound.
    if (last != lastPlayed.end() && now - last->second < cue->MinInterval)
        return false;
    if (last == lastPlayed.end())
        last = lastPlayed.emplace(std::string(name), now).first;
    last->second = now;
    // A cue without variation draws no random number.
    float pitch = cue->Pitch + (cue->PitchVariation > 0.0f ? variation.Range(-cue->PitchVariation, cue->PitchVariation) : 0.0f);
    mixer->Play(cue->Sound, cue->Volume, pitch);
    ++played;
    return true;
}

bool SoundPlayer::PlayCue(std::string_view cue)
{
    SoundPlayer* player = InstanceOrNull();
    return player != nullptr && player->Play(cue);
}
