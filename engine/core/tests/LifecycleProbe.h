/*
 * Records the lifecycle messages behaviours receive, so that tests can compare their order with a
 * list of strings. Each Recorder override passes its message name to Note, which adds the label
 * and appends to the one trace that all recorders share, so a test clears it before it starts.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace Engine::Probe {

// What the probes saw, in order ("<object>.<message>").
inline std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

// A behaviour that writes every lifecycle message it gets to the trace.
class Recorder : public Behaviour {
public:
    // A set label_ wins over the object's name, which can tell apart two recorders on one object.
    std::string label() const { return label_.empty() ? gameObject()->name() : label_; }
    std::string label_;

protected:
    void Note(const std::string& what) { Trace().push_back(label() + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationFocus(bool focus) override { Note(focus ? "Focus" : "Blur"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

class EarlyRecorder : public Recorder {
public:
    static constexpr int kExecutionOrder = -100;
};

class LateRecorder : public Recorder {
public:
    static constexpr int kExecutionOrder = 50;
};

} // namespace Engine::Probe
