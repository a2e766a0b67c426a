// orvane_chartgen: writes the charts of the first content pack (every difficulty of every level of PackPlan.h and
// the tutorial) into a content folder. Charts are composed from a seed per level: a sixteenth-note rhythm grid per
// bar, denser in the build-ups and choruses, from which each easier difficulty keeps the onsets of a coarser grid,
// so every note of every difficulty falls on a hit of the song (orvane_songsynth plays the hardest chart's notes).
//
//     orvane_chartgen CONTENT_DIR
//
// Current-format charts are written in their stored form (ChartUtility::EncodeChartKeyword); a difficulty marked
// obsolete in the plan is written in the obsolete record format.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/chart/ChartUtility.h"
#include "tools/content/PackPlan.h"

namespace {

using ORVANE::Tools::DifficultyPlan;
using ORVANE::Tools::LevelPlan;

// The lane arithmetic here leans on this count: offsets wrap modulo kLanes, and adding 2 reaches
// the lane halfway round, which with four lanes is never the lane started from.
constexpr int kLanes = 4;
// WriteCurrent prints these numbers straight into the chart, so they belong to the file format and
// can't be renumbered freely. WriteObsolete maps them to keywords instead.
constexpr int kClick = 0, kDrag = 1, kDFlick = 2, kHold = 3, kFlick = 4;
// Ease numbers go into the event records of both formats unchanged.
constexpr int kOutQuad = 5, kInOutSine = 3, kOutCubic = 8, kLinear = 0;

// Times are in beats, four to a bar. hold is a length in beats and stays 0 except on holds. key
// and num matter for double flicks: both halves share a key, counted from 1, and num tells them
// apart as 0 and 1.
struct Note {
    int lane = 0;
    int type = kClick;
    double beat = 0;
    double hold = 0;
    int key = 0;
    int num = 0;
};

// A point on a motion curve. A list of keys has to run in ascending beats, because Events joins
// neighbours as they stand. The ease of the first key is never read.
struct Key {
    double beat;
    double value;
    int ease; // the ease of the way from the previous key to this one
};

// Prints four decimals, then trims. The decimal point stops the zero trimming, so 120 goes
// "120.0000", "120.", "120" and keeps its own zero, while 1.5 ends as "1.5".
std::string Number(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') {
        s.pop_back();
    }
    if (!s.empty() && s.back() == '.') {
        s.pop_back();
    }
    // Tiny negative values round to "-0.0000" and trim to "-0"; they are written as plain zero.
    if (s == "-0") {
        s = "0";
    }
    return s;
}

// Song sections by bar: 1 sparse, 2 verse, 3 build-up, 4 chorus.
int Intensity(const LevelPlan& plan, int bar) {
    // The position in the song as a fraction, so the sections scale with the length. In a 50-bar
    // plan bar 20 gives 0.4, a build-up, and bar 25 gives 0.5, a chorus. The first two bars and
    // the last return 0, which means silence, whatever the fraction.
    const double x = static_cast<double>(bar) / plan.bars;
    if (bar < 2 || bar >= plan.bars - 1) {
        return 0;
    }
    if (x < 0.12) {
        return 1;
    }
    if (x < 0.32) {
        return 2;
    }
    if (x < 0.42) {
        return 3;
    }
    if (x < 0.60) {
        return 4;
    }
    if (x < 0.68) {
        return 1;
    }
    if (x < 0.74) {
        return 3;
    }
    if (x < 0.94) {
        return 4;
    }
    return 1;
}

// Indexed by the result of Intensity. Entry 0 is empty and must not be drawn from, as
// choices.size() - 1 would wrap round; RhythmGrid skips silent bars first. Each pattern needs 16
// characters, one per sixteenth.
const std::vector<std::vector<const char*>>& Templates() {
    static const std::vector<std::vector<const char*>> templates = {
        {},
        {"1000000010000000", "1000100010000000", "1000000010001000"},
        {"1000100010001000", "1000101010001000", "1010100010101000", "1000100010101000"},
        {"1010101010101010", "1010101110101011", "1000101110001011", "1010101010111010"},
        {"1011101010111010", "1010111110101111", "1111101011111010", "1010101011111111", "1011101110111011"},
    };
    return templates;
}

// The onsets of the hardest chart: step numbers (sixteenths from the song start).
std::vector<int> RhythmGrid(const LevelPlan& plan, std::mt19937& rng) {
    // Steps come out in ascending order, which Compose relies on for its gaps. An odd bar replays
    // the pattern before it without a random draw, even across a section border: in a 50-bar plan
    // bar 21 already counts as chorus but repeats the build-up pattern of bar 20.
    std::vector<int> steps;
    std::string last;
    for (int bar = 0; bar < plan.bars; ++bar) {
        const int level = Intensity(plan, bar);
        if (level == 0) {
            continue;
        }
        const auto& choices = Templates()[static_cast<std::size_t>(level)];
        // Bars repeat in pairs, as phrases do.
        std::string pattern = bar % 2 == 1 && !last.empty()
                                  ? last
                                  : choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(rng)];
        last = pattern;
        for (int s = 0; s < 16; ++s) {
            if (pattern[static_cast<std::size_t>(s)] == '1') {
                // Step 8 of bar 3 becomes 56, which Compose turns into beat 14.
                steps.push_back(bar * 16 + s);
            }
        }
    }
    return steps;
}

// The spacing in sixteenths that a difficulty keeps: 8 is two beats, 4 one beat, 2 half a beat,
// and 1 keeps every onset. The spacings divide 16, so the coarser grids stay aligned to the bar.
int Grid(int harder) {
    switch (harder) {
    case 1:
        return 8;
    case 2:
        return 4;
    case 4:
        return 2;
    default:
        return 1;
    }
}

std::vector<Note> Compose(const LevelPlan& plan, const DifficultyPlan& difficulty, const std::vector<int>& grid,
                          unsigned seed) {
    // A generator of its own makes the lanes of a chart independent of the other difficulties.
    // Adding, dropping or reordering a draw below shifts the lanes of the notes after it.
    std::mt19937 rng(seed);
    const int step = Grid(difficulty.harder);
    std::vector<int> onsets;
    for (int s : grid) {
        // Onset 56 survives the spacings 8, 4 and 2; onset 58 survives 2 but not 4 or 8.
        if (s % step == 0) {
            onsets.push_back(s);
        }
    }
    std::vector<Note> notes;
    int lane = 1;
    int dflickKey = 0;
    double busyUntil = -1; // a hold in progress: the easier charts leave it alone
    int holdLane = -1;
    std::uniform_int_distribution<int> jump(1, 3);
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        const int s = onsets[i];
        const int bar = s / 16;
        const int inBar = s % 16;
        const double beat = s / 4.0;
        const int level = Intensity(plan, bar);
        // The comparison is strict, so an onset on the release itself is kept. A 1.5-beat hold
        // from beat 20 drops an onset at 21 and keeps one at 22. A dropped onset uses no random
        // draw and leaves the lane alone.
        if (beat < busyUntil && difficulty.harder <= 2) {
            continue;
        }
        // A phrase is four bars, 64 sixteenths. Onset 190 followed by 192 ends one, since 190 / 64
        // is 2 and 192 / 64 is 3. The neighbours are taken from the onsets, including those
        // skipped during a hold.
        const bool phraseEnd = i + 1 == onsets.size() || onsets[i + 1] / 64 != s / 64;
        // At the ends of the song a missing neighbour counts as a whole phrase away, so the first
        // and last onsets never look like part of a run.
        const int gapAfter = i + 1 < onsets.size() ? onsets[i + 1] - s : 64;
        const int gapBefore = i > 0 ? s - onsets[i - 1] : 64;
        Note note;
        note.beat = beat;
        // Lanes: small steps in runs, free jumps otherwise; never the lane of a hold in progress.
        if (gapBefore <= 2 && difficulty.harder >= 4) {
            // Adding kLanes - 1 is a step to the left that can't go negative: from lane 0 it gives
            // 3. Runs therefore move to an adjacent lane, wrapping at the edges.
            lane = (lane + (rng() % 2 == 0 ? 1 : kLanes - 1)) % kLanes;
        } else {
            // A jump of 1 to 3 modulo 4 can't land on the lane it starts from.
            lane = (lane + jump(rng)) % kLanes;
        }
        if (beat < busyUntil && lane == holdLane) {
            lane = (lane + 2) % kLanes;
        }
        note.lane = lane;

        // Holds sit on the downbeat of one bar in four, a different bar on the easiest chart. A
        // gap of 4 sixteenths is one beat, the shortest hold length below, so a hold of that
        // length is over by the next onset.
        const bool holdSpot = inBar == 0 && bar % 4 == (difficulty.harder == 1 ? 2 : 1) && level >= 2 && gapAfter >= 4;
        // Double flicks take bars divisible by 4 and holds bars with remainder 1 or 2, so the two
        // never compete for a downbeat.
        const bool dflickSpot = difficulty.harder >= 4 && level == 4 && inBar == 0 && bar % 4 == 0;
        if (dflickSpot) {
            Note first = note, second = note;
            first.type = second.type = kDFlick;
            // Counting up before use makes the first pair 1, leaving 0 for notes without a
            // partner.
            first.key = second.key = ++dflickKey;
            first.num = 0;
            second.num = 1;
            // Two lanes on, wrapping: a first half in lane 3 puts the second in lane 1. The next
            // note still moves on from the lane of the first half.
            second.lane = (first.lane + 2) % kLanes;
            notes.push_back(first);
            notes.push_back(second);
            continue;
        }
        if (holdSpot) {
            const double length = difficulty.harder == 1 ? 2.0 : (difficulty.harder == 2 ? 1.5 : 1.0);
            note.type = kHold;
            note.hold = length;
            busyUntil = beat + length;
            holdLane = note.lane;
        } else if (phraseEnd && level >= 2) {
            note.type = kFlick;
        } else if (difficulty.harder >= 2 && gapBefore <= std::max(2, step) && level >= 3 && inBar % 4 != 0) {
            // Drags are the off-beat notes of a run. On a half-beat grid in a build-up, onset 58
            // right after 56 becomes a drag, while 60 falls on a beat and stays a click unless it
            // ends the phrase.
            note.type = kDrag;
        } else {
            note.type = kClick;
        }
        notes.push_back(note);
        // Accents of the choruses carry a second note on the downbeat.
        if (difficulty.harder >= 4 && level == 4 && inBar == 8 && note.type == kClick) {
            // Step 8 is the third beat of the bar. The copy shares the beat and differs only in
            // lane.
            Note chord = note;
            chord.lane = (note.lane + 2) % kLanes;
            notes.push_back(chord);
        }
    }
    return notes;
}

// The tutorial is fixed by its bar count alone, with no random draws. Two bars stay empty at each
// end, and each lesson takes four bars, so bars 2 to 5 are clicks and everything from bar 22 on is
// the mix.
std::vector<Note> ComposeTutorial(const LevelPlan& plan) {
    std::vector<Note> notes;
    int lane = 0;
    int key = 0;
    for (int bar = 2; bar < plan.bars - 2; ++bar) {
        const double b = bar * 4.0;
        const int part = (bar - 2) / 4; // 0 clicks, 1 drags, 2 flicks, 3 holds, 4 double flicks, 5 all together
        // Each call moves on to the next lane, so successive notes walk across the field.
        auto add = [&](int type, double beat, double hold = 0) {
            Note n;
            n.type = type;
            n.beat = beat;
            n.hold = hold;
            n.lane = lane;
            notes.push_back(n);
            lane = (lane + 1) % kLanes;
        };
        switch (part) {
        case 0:
            // Even bars click on every second beat, odd bars on every beat.
            for (int i = 0; i < 4; i += bar % 2 == 0 ? 2 : 1) {
                add(kClick, b + i);
            }
            break;
        case 1:
            // The four drags are built by hand because add would change lane after each one; here
            // they share a lane, which moves once per bar.
            for (int i = 0; i < 4; ++i) {
                Note n;
                n.type = kDrag;
                n.beat = b + i * 0.5;
                n.lane = lane;
                notes.push_back(n);
            }
            lane = (lane + 1) % kLanes;
            break;
        case 2:
            add(kFlick, b);
            add(kFlick, b + 2);
            break;
        case 3:
            add(kHold, b, 2);
            break;
        case 4: {
            Note first, second;
            first.type = second.type = kDFlick;
            first.beat = second.beat = b;
            first.key = second.key = ++key;
            // The pair always takes the outer lanes and leaves the walking lane where it was.
            first.lane = 0;
            second.lane = 3;
            second.num = 1;
            notes.push_back(first);
            notes.push_back(second);
            break;
        }
        default:
            add(kClick, b);
            add(kDrag, b + 1);
            add(kDrag, b + 1.5);
            add(bar % 2 == 0 ? kHold : kFlick, b + 2, bar % 2 == 0 ? 1.0 : 0.0);
            break;
        }
    }
    return notes;
}

// The lane positions: four lanes side by side, spreading a little wider in the choruses.
std::vector<Key> LaneX(const LevelPlan& plan, int lane) {
    // Centres the lanes on zero: -3.15, -1.05, 1.05 and 3.15.
    const double x = (lane - 1.5) * 2.1;
    std::vector<Key> keys = {{0, 0, kLinear}, {4, x, kOutQuad}};
    double last = x;
    for (int bar = 3; bar < plan.bars; ++bar) {
        const bool chorus = Intensity(plan, bar) == 4;
        const double target = chorus ? x * 1.12 : x;
        if (target != last) {
            // Repeats the old value one beat ahead of the change. Without this key the move would
            // stretch all the way back to the previous key instead of taking one beat.
            keys.push_back({bar * 4.0 - 1, last, kLinear});
            keys.push_back({bar * 4.0, target, kInOutSine});
            last = target;
        }
    }
    return keys;
}

std::vector<Key> Tilt(const LevelPlan& plan) {
    std::vector<Key> keys = {{0, 58, kLinear}};
    double last = 58;
    for (int bar = 3; bar < plan.bars; ++bar) {
        // The lower tilt belongs to the sparse sections of the second half; the opening sparse
        // section keeps 58. In a 50-bar plan the move runs from beat 118 to beat 120, where bar 30
        // begins.
        const double target = Intensity(plan, bar) == 1 && bar > plan.bars / 2 ? 52 : 58;
        if (target != last) {
            keys.push_back({bar * 4.0 - 2, last, kLinear});
            keys.push_back({bar * 4.0, target, kInOutSine});
            last = target;
        }
    }
    return keys;
}

std::vector<Key> Sway(const LevelPlan& plan) {
    std::vector<Key> keys = {{0, 0, kLinear}};
    for (int bar = plan.bars / 2; bar < plan.bars - 1; ++bar) {
        if (Intensity(plan, bar) != 1) {
            continue;
        }
        keys.push_back({bar * 4.0, 0, kLinear});
        // Each swing leaves 0 and returns to it within its bar, so neighbouring bars join without
        // a jump, alternating sides.
        keys.push_back({bar * 4.0 + 2, bar % 2 == 0 ? 3.0 : -3.0, kInOutSine});
        keys.push_back({bar * 4.0 + 4, 0, kInOutSine});
    }
    return keys;
}

std::vector<Key> Fov(const LevelPlan& plan) {
    std::vector<Key> keys = {{0, 60, kLinear}};
    double last = 60;
    for (int bar = 2; bar < plan.bars; ++bar) {
        const double target = Intensity(plan, bar) == 4 ? 56 : 60;
        if (target != last) {
            // The change fills the whole bar before the section: a chorus from bar 21 narrows the
            // view between beats 80 and 84.
            keys.push_back({bar * 4.0 - 4, last, kLinear});
            keys.push_back({bar * 4.0, target, kInOutSine});
            last = target;
        }
    }
    return keys;
}

struct Event {
    double start, end, from, to;
    int ease;
};

// Turns n keys into n - 1 spans, each with the ease of its later key. A single key becomes a span
// of no length that holds a constant value. The lane keys 0 at beat 0 and -3.15 at beat 4 give one
// event over beats 0 to 4 with ease 5.
std::vector<Event> Events(const std::vector<Key>& keys) {
    std::vector<Event> events;
    if (keys.size() == 1) {
        events.push_back({keys[0].beat, keys[0].beat, keys[0].value, keys[0].value, kLinear});
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        events.push_back({keys[i - 1].beat, keys[i].beat, keys[i - 1].value, keys[i].value, keys[i].ease});
    }
    return events;
}

// The event arrays of one lane by layer kind (current-format kind numbers).
std::map<int, std::vector<Event>> LaneEvents(const LevelPlan& plan, const DifficultyPlan& difficulty, int lane) {
    const double end = plan.bars * 4.0;
    std::map<int, std::vector<Event>> kinds;
    kinds[0] = Events(LaneX(plan, lane));
    kinds[1] = {{0, 0, -3.2, -3.2, kLinear}};
    kinds[2] = {{0, 0, 0, 0, kLinear}};
    kinds[3] = Events(Tilt(plan));
    kinds[4] = {{0, 0, 0, 0, kLinear}};
    kinds[5] = Events(Sway(plan));
    // Lanes open one after another: lane 0 is done at beat 2 and lane 3 at beat 3.5.
    kinds[6] = {{0, 2 + lane * 0.5, 0, 1, kOutCubic}};
    kinds[7] = {{0, 4, 0, 0.85, kOutQuad}, {end - 4, end, 0.85, 0, kLinear}};
    // Kinds 0 to 8 must all be filled, since WriteObsolete looks each up with at(), which throws
    // on a missing one.
    kinds[8] = {{0, 0, difficulty.speed, difficulty.speed, kLinear}};
    return kinds;
}

std::string WriteCurrent(const LevelPlan& plan, const DifficultyPlan& difficulty, const std::vector<Note>& notes) {
    std::string text = "#4\n! 0\n@,? " + std::to_string(notes.size()) + "\n^? 1\n^ 0 " + Number(plan.bpm) + "\n";
    text += ":? " + std::to_string(kLanes) + "\n";
    for (int lane = 0; lane < kLanes; ++lane) {
        const std::string t = std::to_string(lane);
        text += ": " + t + " -1 -1 0 -1 0 0\n";
        // Gathered first because the lane's note count is written ahead of its notes. The notes
        // keep their order in time.
        std::vector<Note> own;
        for (const Note& n : notes) {
            if (n.lane == lane) {
                own.push_back(n);
            }
        }
        text += ",? " + t + " " + std::to_string(own.size()) + "\n";
        for (const Note& n : own) {
            text += ", " + t + " " + std::to_string(n.type) + " " + Number(n.beat) + " " + Number(n.hold) + " " +
                    std::to_string(n.key) + " " + std::to_string(n.num) + " 1 1 0 -1 0 0 0\n";
        }
        text += "[? " + t + " 1\n";
        for (const auto& [kind, events] : LaneEvents(plan, difficulty, lane)) {
            if (kind == 2 || kind == 4) {
                continue; // the current format leaves kinds without motion out
            }
            text += "]? " + t + " 0 " + std::to_string(kind) + " " + std::to_string(events.size()) + "\n";
            for (const Event& e : events) {
                text += "] " + t + " 0 " + std::to_string(kind) + " " + Number(e.start) + " " + Number(e.end) + " " +
                        Number(e.from) + " " + Number(e.to) + " " + std::to_string(e.ease) + " 0 1 -1\n";
            }
        }
    }
    // The field of view belongs to the whole chart, so it is written once, after the lanes.
    const auto fov = Events(Fov(plan));
    text += "%]? 6 " + std::to_string(fov.size()) + "\n";
    for (const Event& e : fov) {
        text += "%] 6 " + Number(e.start) + " " + Number(e.end) + " " + Number(e.from) + " " + Number(e.to) + " " +
                std::to_string(e.ease) + " 0 1 -1\n";
    }
    return ORVANE::Utils::ChartUtility::EncodeChartKeyword(text);
}

std::string WriteObsolete(const LevelPlan& plan, const DifficultyPlan& difficulty, const std::vector<Note>& notes) {
    std::string text =
        "ver,3;\noffset,0;\ntracksCt," + std::to_string(kLanes) + ";\nnoteCt," + std::to_string(notes.size()) + ";\n";
    for (int lane = 0; lane < kLanes; ++lane) {
        text += "eventLy," + std::to_string(lane) + ",1;\n";
    }
    text += "bpmGp,0," + Number(plan.bpm) + ";\n";
    for (const Note& n : notes) {
        const std::string lane = std::to_string(n.lane);
        switch (n.type) {
        case kHold:
            text += "noteHd," + lane + "," + Number(n.beat) + "," + Number(n.hold) + ",1,1,0;\n";
            break;
        case kDFlick:
            text += "noteDf," + lane + "," + Number(n.beat) + "," + std::to_string(n.key) + "," +
                    std::to_string(n.num) + ",1,1,0;\n";
            break;
        default: {
            // Holds and double flicks need extra fields; the remaining types differ in their
            // keyword alone.
            const char* keyword = n.type == kDrag ? "noteDg" : n.type == kFlick ? "noteFk" : "noteCk";
            text += std::string(keyword) + "," + lane + "," + Number(n.beat) + ",1,1,0;\n";
        }
        }
    }
    // The record format names the nine kinds; its alpha is kind 6 and its scale kind 7.
    const std::pair<int, const char*> kinds[] = {{0, "trackMx"}, {1, "trackMy"}, {2, "trackMz"},
                                                 {3, "trackRx"}, {4, "trackRy"}, {5, "trackRz"},
                                                 {7, "trackAp"}, {6, "trackSc"}, {8, "trackSp"}};
    for (int lane = 0; lane < kLanes; ++lane) {
        // Unlike the current format, this one gets the motionless kinds too. Kinds 7 and 6 swap
        // places in the table above to follow the order of the record names.
        const auto events = LaneEvents(plan, difficulty, lane);
        for (const auto& [kind, keyword] : kinds) {
            for (const Event& e : events.at(kind)) {
                text += std::string(keyword) + "," + std::to_string(lane) + ",0," + Number(e.start) + "," +
                        Number(e.end) + "," + Number(e.from) + "," + Number(e.to) + "," + std::to_string(e.ease) +
                        ",0,1;\n";
            }
        }
    }
    return text;
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // Binary mode keeps line ends as written on every platform, and an existing chart is replaced.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvane_chartgen CONTENT_DIR\n");
        return 2;
    }
    const std::filesystem::path content = argv[1];
    try {
        std::vector<LevelPlan> levels = ORVANE::Tools::PackLevels();
        levels.push_back(ORVANE::Tools::TutorialLevel());
        for (const LevelPlan& plan : levels) {
            const bool tutorial = std::string(plan.identifier) == ORVANE::Tools::TutorialLevel().identifier;
            std::mt19937 rng(plan.seed);
            // Drawn once per level, ahead of the difficulties, so they all thin out the same
            // rhythm.
            const std::vector<int> grid = RhythmGrid(plan, rng);
            for (const DifficultyPlan& difficulty : plan.difficulties) {
                // Each difficulty gets its own seed: a level seed of 7 gives 218 for harder 1 and
                // 221 for harder 4. Every tutorial difficulty has the same notes.
                const auto notes = tutorial ? ComposeTutorial(plan)
                                            : Compose(plan, difficulty, grid, plan.seed * 31u + difficulty.harder);
                const std::string text = difficulty.obsolete ? WriteObsolete(plan, difficulty, notes)
                                                             : WriteCurrent(plan, difficulty, notes);
                const auto file = content / "Levels" / plan.folder / plan.identifier /
                                  (std::string("Chart_") + difficulty.abbr + ".txt");
                // Charts are written as they are made, so a failure partway leaves the earlier
                // ones on disk and ends with exit code 1.
                Write(file, text);
                std::printf("%s: %zu notes\n", file.string().c_str(), notes.size());
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane_chartgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
