#pragma once

#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "gameplay/replay/TouchScript.h"

namespace ORVANE::Gameplay::Controls {
class NoteControl;
}

namespace ORVANE::Gameplay::Replay {

// Plays touches into the engine's input by the song clock: each sample goes to the first frame whose clock reads
// at or after its time (call Deliver before that frame with the clock the frame will read). A finger stays down
// between its began and its ended, as on a real screen.
//
// Perfect replays are made from the live scene: for every real note a touch of the right gesture at the note's
// time, on the screen point of the middle of its track's judge line as the game camera shows it in the frame the
// touch arrives, one finger per gesture (so simultaneous notes get separate fingers) and holds held to their end.
class TouchReplay {
public:
    explicit TouchReplay(const std::vector<TouchSample>& samples);
    // The perfect replay of the level being played (its tracks must be built).
    static TouchReplay Perfect();

    // Queues every sample due at `clock` that was not delivered yet.
    void Deliver(double clock);
    bool Finished() const { return _next >= _entries.size(); }
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        double time = 0;
        long long finger = 0;
        Engine::TouchPhase phase = Engine::TouchPhase::Began;
        Engine::Vector2 position;
        // Perfect replays: the note the gesture is for, the screen offset from its judge point, the gesture's index,
        // and whether this sample is the one that hits.
        const Controls::NoteControl* note = nullptr;
        Engine::Vector2 offset;
        int gesture = -1;
        bool hits = false;
    };
    struct Gesture {
        bool skipped = false;
        bool down = false;
        Engine::Vector2 last;
    };

    TouchReplay() = default;
    // Places tracks and camera as the coming frame will and returns the note's judge point on the screen.
    static Engine::Vector2 JudgePoint(const Controls::NoteControl& note);
    static void PoseAt(double clock);

    std::vector<Entry> _entries;
    std::vector<Gesture> _gestures;
    size_t _next = 0;
};

} // namespace ORVANE::Gameplay::Replay
