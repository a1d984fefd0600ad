/*
 * Gives tests one ordered list of strings with which to check callback order across several
 * components. The callbacks append through Note to a journal that the caller owns and must keep
 * alive until the component's last callback, OnDestroy included.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Writes each lifecycle call into a shared journal as "<label>.<call>"; the label defaults
// to the object's name. An optional action runs inside Update.
class Recorder : public Engine::Component
{
public:
    explicit Recorder(std::vector<std::string>* journal, std::string label = {}) : Journal(journal), Label(std::move(label)) {}

    std::vector<std::string>* Journal;
    std::string Label;
    // Turning this off drops the three per-frame entries only; UpdateAction still runs.
    bool RecordFrames = true;
    std::function<void(Recorder&)> UpdateAction;
    std::function<void(Recorder&)> DestroyAction;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override
    {
        if (RecordFrames)
            Note("FixedUpdate");
    }
    void Update() override
    {
        if (RecordFrames)
            Note("Update");
        if (UpdateAction)
            UpdateAction(*this);
    }
    void LateUpdate() override
    {
        if (RecordFrames)
            Note("LateUpdate");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override
    {
        Note("OnDestroy");
        // The entry is already in the journal here, so what the action adds lands after it.
        if (DestroyAction)
            DestroyAction(*this);
    }

    static int Count(const std::vector<std::string>& journal, const std::string& entry)
    {
        return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
    }

private:
    // With an empty label the name is read at call time, so an object named Hero gives
    // "Hero.Awake".
    void Note(const char* call) { Journal->push_back((Label.empty() ? GetGameObject().Name() : Label) + "." + call); }
};
