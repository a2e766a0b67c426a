/*
 * Turns input events into touch, mouse and key state that changes once per frame. Events wait in a
 * queue until BeginFrame, which first ages the state of the previous frame, then applies the
 * events in order, and last builds the touch list the getters return. Scripted events join the
 * same path when their frame comes, after the events queued by then. A press and release that fall
 * into one frame are reported over two, so a game that looks once per frame misses neither.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Config.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

// Buttons 0 to 2, matching KeyCode::Mouse0 to Mouse2; events for other buttons change no button
// state, and queries for them return false.
constexpr int kMouseButtons = 3;

// A finger known to the input system, from the frame it began to the frame it is reported as ended.
struct TrackedTouch {
    // Tells which finger or device feeds the touch, while fingerId is the small number the game
    // sees, reused once the touch is gone.
    long long source = 0;
    int fingerId = 0;
    Vector2 position;
    Vector2 startPosition;
    Vector2 reportedPosition; // where it was when last reported
    double reportedTime = 0;  // the frame time it was last reported at
    TouchPhase phase = TouchPhase::Began;
    // Lifted (or cancelled) in the frame it began: reported as Began now and with this phase in the next frame.
    bool endPending = false;
    TouchPhase pendingPhase = TouchPhase::Ended;
    // Still fed by its source: false once it was lifted or cancelled.
    bool live = true;
};

// Held state of a key or button with the same-frame press and release rule.
struct ButtonState {
    bool held = false;
    bool down = false;
    bool up = false;
    bool releasePending = false;
};

// A script's event with the frame count at which it is due, counted like Time::frameCount and not
// from the script's start.
struct ScheduledEvent {
    int frame = 0;
    InputEvent event;
};

struct InputState {
    std::vector<InputEvent> queued;
    // Kept sorted by frame, so BeginFrame can take the due events from the front.
    std::vector<ScheduledEvent> scheduled;
    // Holds at most Input::kMaxTouches entries, each with a different fingerId; LowestFreeId uses
    // the id as an array index and relies on this.
    std::vector<TrackedTouch> tracked;
    // What the game reads: rebuilt from `tracked` at the end of each BeginFrame and left alone
    // until the next.
    std::vector<Touch> touches;
    Vector2 mousePosition;
    Vector2 scrollDelta;
    std::array<ButtonState, kMouseButtons> mouse{};
    // Keys by code, in the order first seen; a game uses a handful.
    std::vector<std::pair<KeyCode, ButtonState>> keys;
    std::string inputString;
    std::string composition;
    bool textInputActive = false;
};

InputState& State() {
    static InputState& state = StaticReset::MakeState<InputState>("Engine::Input", [](InputState&) { Input::Reset(); });
    return state;
}

// Adds the key when it is new. The reference points into a vector, so it must not be kept past the
// next call that may add a key.
ButtonState& KeyState(KeyCode key) {
    auto& keys = State().keys;
    for (auto& [code, state] : keys) {
        if (code == key) {
            return state;
        }
    }
    keys.emplace_back(key, ButtonState{});
    return keys.back().second;
}

// Does not add the key, so asking about keys that were never pressed does not grow the list. Null
// means no event for it since the last reset.
const ButtonState* FindKey(KeyCode key) {
    for (const auto& [code, state] : State().keys) {
        if (code == key) {
            return &state;
        }
    }
    return nullptr;
}

// The start of a frame for a key or button: last frame's edges are gone; a release that waited is reported now.
void AdvanceButton(ButtonState& b) {
    b.down = false;
    b.up = false;
    if (b.releasePending) {
        b.releasePending = false;
        b.held = false;
        b.up = true;
    }
}

// A down for a button already held, such as a keyboard's repeat, is ignored, so `down` marks only
// the start of a press.
void Press(ButtonState& b) {
    if (b.held && !b.releasePending) {
        return;
    }
    if (b.releasePending) {
        // Pressed, released and pressed again within the frame: it stays held.
        b.releasePending = false;
        return;
    }
    // `up` is left as it is: a button released and then pressed again within one frame reports
    // both edges.
    b.held = true;
    b.down = true;
}

// A button pressed and released in frame 5 reads as held and down in frame 5, then as up and no
// longer held in frame 6, when AdvanceButton carries out the waiting release. A release without a
// press is ignored.
void Release(ButtonState& b) {
    if (!b.held || b.releasePending) {
        return;
    }
    if (b.down) {
        b.releasePending = true; // keep this frame's press visible; report the release next frame
        return;
    }
    b.held = false;
    b.up = true;
}

// Skips touches already lifted, so a source can begin a new touch while its last one is still
// being reported as ended.
TrackedTouch* FindLive(long long source) {
    for (auto& t : State().tracked) {
        if (t.live && t.source == source) {
            return &t;
        }
    }
    return nullptr;
}

// With ids 0 and 2 in use it returns 1, and -1 when all are taken. A lifted touch holds its id
// until BeginFrame removes it, so a new finger cannot take the id in the frame that reports the
// end.
int LowestFreeId() {
    std::array<bool, Input::kMaxTouches> used{};
    for (const auto& t : State().tracked) {
        used[static_cast<size_t>(t.fingerId)] = true;
    }
    for (int id = 0; id < Input::kMaxTouches; ++id) {
        if (!used[static_cast<size_t>(id)]) {
            return id;
        }
    }
    return -1;
}

void PointerDown(long long source, Vector2 position, double now) {
    if (TrackedTouch* existing = FindLive(source)) {
        existing->position = position; // a repeated down of a finger already down is a move
        // Began has to stay until it was reported, so a move in the first frame changes the
        // position only.
        if (existing->phase != TouchPhase::Began && existing->position != existing->reportedPosition) {
            existing->phase = TouchPhase::Moved;
        }
        return;
    }
    int id = LowestFreeId();
    if (id < 0) {
        return; // more fingers than the game tracks: the extra ones are ignored
    }
    TrackedTouch t;
    t.source = source;
    t.fingerId = id;
    t.position = position;
    t.startPosition = position;
    t.reportedPosition = position;
    t.reportedTime = now;
    t.phase = TouchPhase::Began;
    State().tracked.push_back(t);
}

// Compares with the position last reported, not with the previous event: a finger that moves away
// and comes back within one frame counts as Stationary. A source with no live touch, such as a
// mouse moving with no button down, is ignored.
void PointerMove(long long source, Vector2 position) {
    TrackedTouch* t = FindLive(source);
    if (t == nullptr) {
        return;
    }
    t->position = position;
    if (t->phase != TouchPhase::Began) {
        t->phase = t->position != t->reportedPosition ? TouchPhase::Moved : TouchPhase::Stationary;
    }
}

// Ends a touch, keeping its last known position when the event brings none. A touch that began in
// this frame stays Began and ends in the next: down and up in frame 5 give Began in 5 and Ended in
// 6.
void PointerEnd(long long source, Vector2 position, bool cancel, bool hasPosition) {
    TrackedTouch* t = FindLive(source);
    if (t == nullptr) {
        return;
    }
    if (hasPosition) {
        t->position = position;
    }
    // From here on FindLive passes over this touch, so later moves or ends from the source no
    // longer change it.
    t->live = false;
    TouchPhase end = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    if (t->phase == TouchPhase::Began) {
        t->endPending = true;
        t->pendingPhase = end;
    } else {
        t->phase = end;
    }
}

// Lets go of everything through the usual paths, so the game sees Canceled touches and key
// releases instead of state that vanishes. PointerEnd removes no entry, which keeps the loop over
// `tracked` valid.
void CancelEverything() {
    for (auto& t : State().tracked) {
        if (t.live) {
            PointerEnd(t.source, t.position, true, false);
        }
    }
    for (auto& b : State().mouse) {
        Release(b);
    }
    for (auto& [key, b] : State().keys) {
        Release(b);
    }
}

void Apply(const InputEvent& e, double now) {
    InputState& s = State();
    using Type = InputEvent::Type;
    switch (e.type) {
    case Type::PointerDown:
        PointerDown(e.source, e.position, now);
        break;
    case Type::PointerMove:
        PointerMove(e.source, e.position);
        break;
    case Type::PointerUp:
        PointerEnd(e.source, e.position, false, true);
        break;
    case Type::PointerCancel:
        PointerEnd(e.source, e.position, true, false);
        break;
    case Type::MouseDown:
        s.mousePosition = e.position;
        if (e.button >= 0 && e.button < kMouseButtons) {
            Press(s.mouse[static_cast<size_t>(e.button)]);
        }
        // The first mouse button also acts as a finger, unless the event was itself made from a
        // touch: that finger would then be counted twice.
        if (e.button == 0 && !e.fromTouch && Config::GetBool("MouseAsTouch", true)) {
            PointerDown(Input::kMouseSource, e.position, now);
        }
        break;
    case Type::MouseUp:
        s.mousePosition = e.position;
        if (e.button >= 0 && e.button < kMouseButtons) {
            Release(s.mouse[static_cast<size_t>(e.button)]);
        }
        // The setting is not asked again here. Without a touch from the mouse PointerEnd does
        // nothing, and one that began before the setting was turned off still ends.
        if (e.button == 0 && !e.fromTouch) {
            PointerEnd(Input::kMouseSource, e.position, false, true);
        }
        break;
    case Type::MouseMove:
        s.mousePosition = e.position;
        if (!e.fromTouch) {
            PointerMove(Input::kMouseSource, e.position);
        }
        break;
    case Type::MouseWheel:
        // Adds up, since several wheel events can arrive in one frame.
        s.scrollDelta += e.delta;
        break;
    case Type::KeyDown:
        if (e.key != KeyCode::None) {
            Press(KeyState(e.key));
        }
        // These keys also enter inputString as control characters, in order with the typed text. A
        // repeated KeyDown adds another one, although Press ignores the repeat.
        if (e.key == KeyCode::Backspace) {
            s.inputString += '\b';
        } else if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter) {
            s.inputString += '\n';
        }
        break;
    case Type::KeyUp:
        if (e.key != KeyCode::None) {
            Release(KeyState(e.key));
        }
        break;
    case Type::Text:
        s.inputString += e.text;
        // Finished text replaces the composition that was on display until now.
        s.composition.clear();
        break;
    case Type::Composition:
        s.composition = e.text;
        break;
    case Type::CancelAll:
        CancelEverything();
        break;
    }
}

} // namespace

int Input::touchCount() {
    return static_cast<int>(State().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = State().touches;
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        throw ArgumentOutOfRangeException("Index out of bounds.");
    }
    return touches[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return State().touches;
}

Vector3 Input::mousePosition() {
    return Vector3(State().mousePosition);
}

Vector2 Input::mouseScrollDelta() {
    return State().scrollDelta;
}

bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kMouseButtons && State().mouse[static_cast<size_t>(button)].held;
}

bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtons && State().mouse[static_cast<size_t>(button)].down;
}

bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtons && State().mouse[static_cast<size_t>(button)].up;
}

// Mouse codes are answered from the mouse buttons, so Mouse1 reads button 1; other codes come from
// the key list.
bool Input::GetKey(KeyCode key) {
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2) {
        return GetMouseButton(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0));
    }
    const ButtonState* b = FindKey(key);
    return b != nullptr && b->held;
}

bool Input::GetKeyDown(KeyCode key) {
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2) {
        return GetMouseButtonDown(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0));
    }
    const ButtonState* b = FindKey(key);
    return b != nullptr && b->down;
}

bool Input::GetKeyUp(KeyCode key) {
    if (key >= KeyCode::Mouse0 && key <= KeyCode::Mouse2) {
        return GetMouseButtonUp(static_cast<int>(key) - static_cast<int>(KeyCode::Mouse0));
    }
    const ButtonState* b = FindKey(key);
    return b != nullptr && b->up;
}

bool Input::anyKey() {
    InputState& s = State();
    return std::any_of(s.keys.begin(), s.keys.end(), [](const auto& k) { return k.second.held; }) ||
           std::any_of(s.mouse.begin(), s.mouse.end(), [](const ButtonState& b) { return b.held; });
}

bool Input::anyKeyDown() {
    InputState& s = State();
    return std::any_of(s.keys.begin(), s.keys.end(), [](const auto& k) { return k.second.down; }) ||
           std::any_of(s.mouse.begin(), s.mouse.end(), [](const ButtonState& b) { return b.down; });
}

const std::string& Input::inputString() {
    return State().inputString;
}

const std::string& Input::compositionString() {
    return State().composition;
}

void Input::SetTextInputActive(bool active) {
    State().textInputActive = active;
}

bool Input::textInputActive() {
    return State().textInputActive;
}

// Changes nothing the game can read until the next BeginFrame. Events queued by a poller still
// count in the same frame, as PlatformEvents::Dispatch runs the pollers first.
void Input::Queue(const InputEvent& event) {
    State().queued.push_back(event);
}

void Input::Play(const InputScript& script) {
    // An entry's frame 0 is the next frame: with the frame count at 10, entries for frames 0 and 2
    // are due at 11 and 13.
    int first = Time::frameCount() + 1;
    auto& scheduled = State().scheduled;
    for (const auto& entry : script.entries()) {
        scheduled.push_back(ScheduledEvent{first + entry.frame, entry.event});
    }
    // A stable sort keeps events of the same frame in script order, and those of a script started
    // earlier ahead of a later one's.
    std::stable_sort(scheduled.begin(), scheduled.end(),
                     [](const ScheduledEvent& a, const ScheduledEvent& b) { return a.frame < b.frame; });
}

// Turns false as soon as BeginFrame has taken the last event, in the frame that applies it.
bool Input::isScriptPlaying() {
    return !State().scheduled.empty();
}

void Input::BeginFrame() {
    InputState& s = State();
    double now = Time::unscaledTimeAsDouble();
    int frame = Time::frameCount();

    std::vector<InputEvent> events = std::move(s.queued);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    s.queued.clear();
    size_t due = 0;
    // Takes overdue events as well, so one whose frame was passed without a BeginFrame does not
    // block those behind it.
    while (due < s.scheduled.size() && s.scheduled[due].frame <= frame) {
        events.push_back(std::move(s.scheduled[due].event));
        ++due;
    }
    s.scheduled.erase(s.scheduled.begin(), s.scheduled.begin() + static_cast<std::ptrdiff_t>(due));

    // Touches reported as ended last frame are gone; their ids are free from now on.
    std::erase_if(s.tracked, [](const TrackedTouch& t) {
        return !t.endPending && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled);
    });
    for (auto& t : s.tracked) {
        if (t.endPending) {
            t.endPending = false;
            t.phase = t.pendingPhase;
        } else {
            // A starting value only: a move among this frame's events turns it into Moved.
            t.phase = TouchPhase::Stationary;
        }
    }
    for (auto& b : s.mouse) {
        AdvanceButton(b);
    }
    for (auto& [key, b] : s.keys) {
        AdvanceButton(b);
    }
    // The composition is not cleared here, as it lasts over frames until a text or composition
    // event changes it.
    s.inputString.clear();
    s.scrollDelta = Vector2::zero();

    // Applied only after the ageing above, which would otherwise wipe out the presses, moves and
    // text these events bring.
    for (const InputEvent& e : events) {
        Apply(e, now);
    }

    s.touches.clear();
    for (auto& t : s.tracked) {
        Touch touch;
        touch.fingerId = t.fingerId;
        touch.position = t.position;
        touch.rawPosition = t.startPosition;
        touch.phase = t.phase;
        // A new touch keeps Touch's default deltas. Later ones are measured from the last report:
        // reported at x = 100 and now at 130 gives a delta of 30, however many moves came between.
        if (t.phase != TouchPhase::Began) {
            touch.deltaPosition = t.position - t.reportedPosition;
            touch.deltaTime = static_cast<float>(now - t.reportedTime);
        }
        t.reportedPosition = t.position;
        t.reportedTime = now;
        s.touches.push_back(touch);
    }
}

void Input::Reset() {
    // Also drops queued events and playing scripts. Held keys and touches vanish without a release
    // or an end being reported, unlike with CancelAll.
    State() = InputState();
}

} // namespace Engine
