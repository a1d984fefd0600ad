/*
 * Freezes and thaws the game through the time scale and the mixer, and writes progress to the
 * store. Pause keeps the old time scale, stops clock and sound and then saves; Resume restores
 * clock and sound and does not save. The paused flag pairs the two calls, while SaveProgress needs
 * no pause and can be called on its own.
 */
#include "app/FocusPause.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/runtime/Runtime.h"
#include "engine/storage/KeyValueStore.h"
#include "game/core/save/SaveLoadSystem.h"

#include <cstdio>

namespace
{
    // "game time 12.34 s, real time 15.67 s": lets a reader of the log see the clock stand still.
    std::string Clocks(const Engine::Time& time)
    {
        char text[96];
        std::snprintf(text, sizeof text, "game time %.2f s, real time %.2f s", time.TimeSinceStart(), time.UnscaledTimeSinceStart());
        return text;
    }
}

bool FocusPause::SaveProgress(Engine::Runtime& runtime, const std::string& reason)
{
    // The save tree goes into the store first, so the commit below includes it. With no save data
    // yet the store is still committed; with nothing pending the result is true.
    if (SaveLoadSystem* saves = SaveLoadSystem::InstanceOrNull(); saves != nullptr && saves->Data() != nullptr)
        saves->ForceSave();
    Engine::KeyValueStore& store = runtime.Store();
    if (store.HasPendingChanges() && !store.Save())
    {
        Engine::Log::Error("Saving progress (" + reason + ") failed: " + store.LastError());
        return false;
    }
    Engine::Log::Info("Progress saved (" + reason + ").");
    return true;
}

void FocusPause::Pause(const std::string& reason)
{
    // A second Pause must stop here: it would read the scale 0 set by the first one into
    // timeScaleBefore, and Resume would leave the game frozen.
    if (paused)
        return;
    paused = true;
    Engine::Time& time = runtime.GetWorld().GetTime();
    timeScaleBefore = time.TimeScale();
    time.SetTimeScale(0.0f);
    if (auto* mixer = runtime.GetWorld().GetService<Engine::AudioMixer>())
        mixer->SetPaused(true);
    Engine::Log::Info("Paused: " + reason + " (" + Clocks(time) + ").");
    SaveProgress(runtime, reason);
}

void FocusPause::Resume(const std::string& reason)
{
    if (!paused)
        return;
    paused = false;
    Engine::Time& time = runtime.GetWorld().GetTime();
    // Something that set its own time scale meanwhile (a console slow motion) keeps it.
    if (time.TimeScale() == 0.0f)
        time.SetTimeScale(timeScaleBefore);
    if (auto* mixer = runtime.GetWorld().GetService<Engine::AudioMixer>())
        mixer->SetPaused(false);
    Engine::Log::Info("Resumed: " + reason + " (" + Clocks(time) + ").");
}
