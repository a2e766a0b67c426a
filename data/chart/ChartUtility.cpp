/*
 * Turns chart text into a ChartData. Read limits the size and ReadOne picks the format from the
 * opening characters; a text that matches neither is decrypted and tried once more. Current-format
 * text first has its stored symbols replaced, then V4Reader takes it line by line, filling slots
 * that header lines declared, and Finish checks, sorts and completes the chart. Beats become times
 * as their lines are read, so the tempo lines must come first. The other functions derive
 * highlighting, speed segments and linear pieces from a filled chart.
 */
#include "data/chart/ChartUtility.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/chart/ChartCheck.h"
#include "data/chart/ChartNumber.h"
#include "data/chart/ChartReadError.h"
#include "data/chart/CustomEasingDataBezier.h"
#include "data/chart/CustomEasingDataMathExp.h"
#include "data/chart/GameplayUtility.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "services/global/GlobalSettings.h"
#include "services/utils/Utility.h"
#include "services/utils/tools/StringEncryptor.h"
#include "services/utils/tools/StringHelper.h"

namespace ORVANE::Utils {
namespace {

using Data::BpmGroup;
using Data::ChartArray;
using Data::ChartData;
using Data::EventLayerData;
using Data::NoteData;
using Data::TrackData;
using Data::TrackEvent;
using Global::GlobalSettings;
using Tools::StringHelper;

// The table's passes composed into one map of bytes: a byte goes through the passes in table order, so a character
// produced by an earlier pass is seen by the later ones, exactly as twelve whole-text passes would treat it. The
// symbols are ASCII, so bytes of multi-byte UTF-8 characters pass unchanged.
constexpr std::array<char, 256> DecodeMap() {
    std::array<char, 256> map{};
    for (int b = 0; b < 256; ++b) {
        char c = static_cast<char>(b);
        for (const auto& entry : ChartUtility::KeywordTable) {
            if (c == entry.Symbol) {
                c = entry.Character;
            }
        }
        map[static_cast<std::size_t>(b)] = c;
    }
    return map;
}
// Built at compile time, so decoding costs one array lookup per byte.
constexpr std::array<char, 256> kDecode = DecodeMap();

// Evaluated in the static_assert below, so a table entry that breaks the rule stops the build.
constexpr bool SymbolsAreSafe() {
    for (const auto& entry : ChartUtility::KeywordTable) {
        const auto s = static_cast<unsigned char>(entry.Symbol);
        if (s < 0x21 || s > 0x7E || (s >= '0' && s <= '9') || (s >= 'A' && s <= 'Z') || (s >= 'a' && s <= 'z')) {
            return false;
        }
        // These characters carry the structure and the numbers of a plain chart. Decoding replaces
        // a symbol wherever it stands, so a symbol equal to one of them would corrupt lines that
        // use it in its own meaning.
        for (const char marker : std::string_view("@!^?:,[]%~=#.-+")) {
            if (entry.Symbol == marker) {
                return false;
            }
        }
    }
    return true;
}
static_assert(SymbolsAreSafe(), "substitution symbols must be printable ASCII that a plain chart never holds");

// Lines of a text: "\n", "\r\n" and "\r" end a line; a final line end does not start another line.
class LineCursor {
public:
    explicit LineCursor(std::string_view text) : _rest(text) {}

    // Gives a view into the text without its line end; when nothing is left, `line` keeps its old
    // value.
    bool Next(std::string_view& line) {
        if (_rest.empty()) {
            return false;
        }
        const char* begin = _rest.data();
        const void* nl = std::memchr(begin, '\n', _rest.size());
        std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - begin) : _rest.size();
        // The search for "\r" stops at the "\n" just found, so whichever comes first ends the
        // line.
        if (const void* cr = std::memchr(begin, '\r', end)) {
            end = static_cast<std::size_t>(static_cast<const char*>(cr) - begin);
        }
        line = _rest.substr(0, end);
        std::size_t skip = end;
        if (skip < _rest.size()) {
            // "\r\n" is skipped as one line end. For "a\r\nb" the line ends at 1 and 3 characters
            // are removed; skipping only one would produce an extra empty line and shift the later
            // line numbers.
            skip += (_rest[skip] == '\r' && skip + 1 < _rest.size() && _rest[skip + 1] == '\n') ? 2 : 1;
        }
        _rest.remove_prefix(skip);
        return true;
    }

    // Uses the same cursor as the reading pass, so the count agrees with the lines that
    // V4Reader::Read receives.
    static std::size_t Count(std::string_view text) {
        LineCursor cursor(text);
        std::size_t count = 0;
        std::string_view line;
        while (cursor.Next(line)) {
            ++count;
        }
        return count;
    }

private:
    std::string_view _rest;
};

// Keeps error messages short: text longer than 80 bytes is cut there and marked with "...".
std::string Quote(std::string_view text) {
    constexpr std::size_t kMax = 80;
    if (text.size() > kMax) {
        return "\"" + std::string(text.substr(0, kMax)) + "...\"";
    }
    return "\"" + std::string(text) + "\"";
}

// Reads one substituted current-format text line by line.
class V4Reader {
public:
    // The budget starts at the number of lines and is spent by Reserve, while _lineCount stays as
    // it is for messages and for the limit on curve indexes.
    V4Reader(std::size_t lineCount, const ChartReadOptions& options)
        : _chart(std::make_unique<ChartData>()), _options(options), _lineCount(lineCount), _budget(lineCount) {}

    // Stores the line and its number first, because Split, ListField and Fail work from them.
    void Read(std::string_view line, std::size_t number) {
        _number = number;
        _line = line;
        // Handled ahead of the switch, where a "#" line then falls to the default case and does
        // nothing more.
        if (line.starts_with('#')) {
            const auto version = ChartNumber::TryParseInt(line.substr(1));
            if (!version) {
                Fail<Engine::FormatException>("a \"#\" line must be \"#\" and an integer.");
            }
            _chart->Version = *version;
        }
        // The prefixes in table order; prefixes with different first characters exclude each other.
        switch (line.empty() ? '\0' : line.front()) {
        case '!':
            MusicLine();
            break;
        case '@':
            // Other lines that begin with "@" are passed over without an error.
            if (line.starts_with("@,?")) {
                _chart->NoteCount = Int(ListField(1), 1);
            }
            break;
        case '^':
            line.starts_with("^?") ? BpmHeader() : BpmLine();
            break;
        case ':':
            line.starts_with(":?") ? TrackHeader() : TrackLine();
            break;
        case ',':
            line.starts_with(",?") ? NoteHeader() : NoteLine();
            break;
        case '[':
            if (line.starts_with("[?")) {
                LayerHeader();
            }
            break;
        case ']':
            line.starts_with("]?") ? EventHeader() : EventLine();
            break;
        case '%':
            // The longer prefix has to be tested first: "%]?" also starts with "%]", and a header
            // would otherwise be read as an event line. The "~" prefixes below follow the same
            // rule.
            if (line.starts_with("%]?")) {
                CameraEventHeader();
            } else if (line.starts_with("%]")) {
                CameraEventLine();
            } else {
                CameraLine();
            }
            break;
        case '=':
            line.starts_with("=?") ? CustomEasingHeader() : CustomEasingLine();
            break;
        case '~':
            if (line.starts_with("~?")) {
                StoryboardHeader();
            } else if (line.starts_with("~ ")) {
                StoryboardLine();
            } else if (line.starts_with("~]?")) {
                StoryboardEventHeader();
            } else if (line.starts_with("~]")) {
                StoryboardEventLine();
            }
            break;
        default:
            break; // a line matching no prefix, blank lines included
        }
    }

    std::unique_ptr<ChartData> Finish() {
        ChartData& chart = *_chart;
        // Has to come first, because the loops below dereference tracks, note arrays, layers and
        // storyboards without testing them.
        ChartCheck::RequireComplete(chart);
        for (const auto& track : *chart.Tracks) {
            Utility::FastSort(*track->Notes);
            for (const auto& layer : *track->EventLayers) {
                for (int kind = 0; kind < EventLayerData::EventRange; ++kind) {
                    SortIfPresent(*layer->GetEventByIndex(kind));
                }
            }
        }
        for (int kind = 0; kind < Data::CameraData::EventRange; ++kind) {
            SortIfPresent(*chart.Camera.GetEventByIndex(kind));
        }
        for (const auto& storyboard : chart.Storyboards) {
            for (int kind = 0; kind < Data::StoryboardData::EventRange; ++kind) {
                SortIfPresent(*storyboard->GetEventByIndex(kind));
            }
        }
        // Both steps work on the times converted while reading. InitSpeedEvents replaces the speed
        // arrays with continuous segments, so it runs after the counts of filled slots have been
        // checked.
        ChartUtility::InitNoteHighlight(chart, _options);
        ChartUtility::InitSpeedEvents(chart);
        ChartCheck::CountNotesWhenUndeclared(chart);
        ChartCheck::RequireBindings(chart);
        // Hands over the chart and leaves the reader empty, so Finish can be called once per
        // reader.
        return std::move(_chart);
    }

private:
    // E keeps the kind of exception that callers catch, while ChartReadError adds the line and
    // field that FailureOf later picks up.
    template <class E> [[noreturn]] void Fail(const std::string& message, int field = -1) const {
        throw ChartReadError<E>("Line " + std::to_string(_number) + " " + Quote(_line) + ": " + message,
                                {_number, field});
    }

    static void SortIfPresent(ChartArray<TrackEvent>& events) {
        if (events) {
            Utility::FastSort(*events);
        }
    }

    // The fixed-count cut of the current line into `slots` fields.
    void Split(int slots) {
        const auto count = static_cast<std::size_t>(slots);
        // The fields are reused from line to line. Clearing them keeps a short line from picking
        // up values of an earlier one; a field left empty then fails in Int or Float.
        for (std::size_t i = 0; i < count; ++i) {
            _fields[i].clear();
        }
        StringHelper::FastSplitTo(_line, " ", std::span<std::string>(_fields.data(), count), false);
    }

    // Field `index` of the list cut of the current line.
    std::string ListField(std::size_t index) {
        std::vector<std::string> list = StringHelper::FastSplit(_line, " ", false);
        if (index >= list.size()) {
            Fail<Engine::IndexOutOfRangeException>("field " + std::to_string(index) + " is missing.",
                                                   static_cast<int>(index));
        }
        return std::move(list[index]);
    }

    int Int(std::string_view text, int index) const {
        const auto value = ChartNumber::TryParseInt(text);
        if (!value) {
            Fail<Engine::FormatException>("field " + std::to_string(index) + " " + Quote(text) + " is not an integer.",
                                          index);
        }
        return *value;
    }
    float Float(std::string_view text, int index) const {
        const auto value = ChartNumber::TryParseFloat(text);
        if (!value) {
            Fail<Engine::FormatException>("field " + std::to_string(index) + " " + Quote(text) + " is not a number.",
                                          index);
        }
        return *value;
    }
    int Int(int index) const { return Int(_fields[static_cast<std::size_t>(index)], index); }
    float Float(int index) const { return Float(_fields[static_cast<std::size_t>(index)], index); }
    // A beat or a hold length: infinity or NaN would make every time read from it so too.
    float Beat(int index) const {
        const float value = Float(index);
        if (!std::isfinite(value)) {
            Fail<Engine::FormatException>("field " + std::to_string(index) + " " +
                                              Quote(_fields[static_cast<std::size_t>(index)]) +
                                              " is not a finite beat.",
                                          index);
        }
        return value;
    }

    // Declared slots: a count may not be negative, and all counts together may not exceed the lines of the text,
    // since every slot needs a data line of its own.
    std::size_t Reserve(int count) {
        if (count < 0) {
            Fail<Engine::FormatException>("the count " + std::to_string(count) + " is negative.");
        }
        const auto wanted = static_cast<std::size_t>(count);
        if (wanted > _budget) {
            Fail<Engine::FormatException>("the count " + std::to_string(count) +
                                          " declares more slots than the chart's " + std::to_string(_lineCount) +
                                          " lines can fill.");
        }
        _budget -= wanted;
        return wanted;
    }

    template <class T>
    std::shared_ptr<T>& SlotAt(ChartArray<T>& array, int index, const char* what, const char* header) const {
        // Tells an array that was never declared from an index outside a declared one. The
        // returned reference points into the array, so it must be used before another header line
        // replaces that array.
        if (!array) {
            Fail<Engine::NullReferenceException>(std::string("no ") + what + " array: its " + header +
                                                 " line must come first.");
        }
        if (index < 0 || static_cast<std::size_t>(index) >= array->size()) {
            Fail<Engine::IndexOutOfRangeException>(std::string(what) + " index " + std::to_string(index) +
                                                   " is outside the " + std::to_string(array->size()) + " declared.");
        }
        return (*array)[static_cast<std::size_t>(index)];
    }

    // The slot of the next data line of a kind: the kind's counter, which moves on.
    template <class T>
    std::shared_ptr<T>& NextSlot(ChartArray<T>& array, std::size_t& counter, const char* what,
                                 const char* header) const {
        if (!array) {
            Fail<Engine::NullReferenceException>(std::string("no ") + what + " array: its " + header +
                                                 " line must come first.");
        }
        if (counter >= array->size()) {
            Fail<Engine::IndexOutOfRangeException>("more " + std::string(what) + " lines than the " +
                                                   std::to_string(array->size()) + " declared.");
        }
        // Data lines carry no position of their own: the order of the lines decides the slot. The
        // counter moves after the slot is chosen, so it equals the array size once the last slot
        // has been handed out.
        return (*array)[counter++];
    }

    TrackData& TrackAt(int index) {
        std::shared_ptr<TrackData>& track = SlotAt(_chart->Tracks, index, "track", "\":?\"");
        // A declared track stays null until its ":" line is read, so notes, layers and events of a
        // track have to follow that line.
        if (track == nullptr) {
            Fail<Engine::NullReferenceException>("track " + std::to_string(index) + " has no \":\" line before.");
        }
        return *track;
    }

    EventLayerData& LayerAt(TrackData& track, int index) {
        std::shared_ptr<EventLayerData>& layer = SlotAt(track.EventLayers, index, "layer", "\"[?\"");
        if (layer == nullptr) {
            Fail<Engine::NullReferenceException>("layer " + std::to_string(index) + " has no \"]?\" line before.");
        }
        return *layer;
    }

    Data::StoryboardData& StoryboardAt(int index) {
        // Storyboards is a plain vector, so without a header line it is empty and index 0 already
        // counts as outside.
        if (index < 0 || static_cast<std::size_t>(index) >= _chart->Storyboards.size()) {
            Fail<Engine::IndexOutOfRangeException>("storyboard index " + std::to_string(index) + " is outside the " +
                                                   std::to_string(_chart->Storyboards.size()) + " declared.");
        }
        auto& storyboard = _chart->Storyboards[static_cast<std::size_t>(index)];
        if (storyboard == nullptr) {
            Fail<Engine::NullReferenceException>("storyboard " + std::to_string(index) + " has no \"~ \" line before.");
        }
        return *storyboard;
    }

    ChartArray<TrackEvent>& KindArray(ChartArray<TrackEvent>* array, int kind) const {
        // A null pointer means a kind number outside the known range; an empty optional means that
        // no count line for the kind was read.
        if (array == nullptr || !*array) {
            Fail<Engine::NullReferenceException>("no event array of kind " + std::to_string(kind) +
                                                 ": its count line must come first.");
        }
        return *array;
    }

    // t(b): song seconds of a beat after the offset. The tempo map must be complete, or the time would be
    // computed against groups that are neither sorted nor timed yet.
    float Time(float beat) const {
        if (!_tempoComplete) {
            Fail<Engine::InvalidOperationException>("a beat is read before the tempo map is complete.");
        }
        // The offset is taken as it stands at this moment, so a "!" line affects the beats read
        // after it and not the ones before.
        const float time = GameplayUtility::GetTimeFromBeat(beat, _chart->BpmGroups) - _chart->Offset;
        if (!std::isfinite(time)) {
            Fail<Engine::FormatException>("the beat " + ChartNumber::FormatFloat(beat) +
                                          " lies beyond the times a float can hold.");
        }
        return time;
    }

    // Fields first..first+8 of an event line: start beat, end beat, values, easing, range and custom curve.
    std::shared_ptr<TrackEvent> EventFrom(int first) const {
        auto e = std::make_shared<TrackEvent>();
        const float startBeat = Beat(first);
        const float endBeat = Beat(first + 1);
        e->StartValue = Float(first + 2);
        e->EndValue = Float(first + 3);
        e->EasingType = static_cast<EaseUtility::Ease>(Int(first + 4));
        e->StartRange = Float(first + 5);
        e->EndRange = Float(first + 6);
        e->CustomEasingIndex = Int(first + 7);
        // Converted after all fields are read, so an unreadable field is reported before an
        // incomplete tempo map.
        e->StartTime = Time(startBeat);
        e->EndTime = Time(endBeat);
        return e;
    }

    void MusicLine() {
        const int music = Int(ListField(1), 1);
        // Subtracted as long long because the difference of two ints can leave the int range. A
        // music value of 1500 with a player offset of 200 gives 1300, an Offset of 1.3 s.
        const long long shifted = static_cast<long long>(music) - _options.ChartOffsetMs;
        _chart->Offset = static_cast<float>(shifted) / 1000;
    }

    void BpmHeader() {
        Split(2);
        _chart->BpmGroups = Data::MakeChartArray<BpmGroup>(static_cast<long long>(Reserve(Int(1))));
        // A new header starts the tempo map over, and Time refuses beats again until the new
        // groups are filled.
        _bpmCounter = 0;
        _tempoComplete = false;
    }

    void BpmLine() {
        Split(3);
        auto group = std::make_shared<BpmGroup>();
        group->ChangeBeat = Beat(1);
        group->TargetBpm = Float(2);
        // RequireTempo knows nothing of lines, so its message is thrown again through Fail, which
        // adds the line.
        try {
            ChartCheck::RequireTempo(group->TargetBpm);
        } catch (const std::exception& e) {
            Fail<Engine::FormatException>(e.what());
        }
        NextSlot(_chart->BpmGroups, _bpmCounter, "tempo", "\"^?\"") = std::move(group);
        // The last declared group completes the map. Init prepares the groups here, not in Finish,
        // because the following lines already need Time.
        if (_bpmCounter == _chart->BpmGroups->size()) {
            GameplayUtility::Init(_chart->BpmGroups);
            _tempoComplete = true;
        }
    }

    void TrackHeader() {
        Split(2);
        _chart->Tracks = Data::MakeChartArray<TrackData>(static_cast<long long>(Reserve(Int(1))));
    }

    // The line names its own index, so tracks may come in any order. A second line for the same
    // index puts a new track in the slot and drops the notes and layers read for the old one.
    void TrackLine() {
        Split(8);
        const int index = Int(1);
        auto track = std::make_shared<TrackData>();
        track->BindingMovementIndex = Int(2);
        track->BindingEventIndex = Int(3);
        track->BindingEventOffset = Float(4);
        track->BindingJudgementIndex = Int(5);
        // Only the value 1 fixes the speed; every other integer counts as not fixed.
        track->NoteSpeedFixing = Int(6) == 1;
        SlotAt(_chart->Tracks, index, "track", "\":?\"") = std::move(track);
    }

    void NoteHeader() {
        Split(3);
        TrackData& track = TrackAt(Int(1));
        track.Notes = Data::MakeChartArray<NoteData>(static_cast<long long>(Reserve(Int(2))));
        // One counter serves all tracks, so the notes of a track must follow its header before the
        // header of the next track. With two headers of 2 notes in a row, the first track's lines
        // would use up positions 0 and 1 and the second track's first line would fail.
        _noteCounter = 0;
    }

    void NoteLine() {
        Split(14);
        TrackData& track = TrackAt(Int(1));
        auto note = std::make_shared<NoteData>();
        note->Type = static_cast<Data::NoteType>(Int(2));
        const float beat = Beat(3);
        const float hold = Beat(4);
        note->DFlickKey = Int(5);
        note->DFlickNum = Int(6);
        const float speed = Float(7);
        note->LocalAlpha = Float(8);
        note->Attribute = static_cast<Data::NoteAttribute>(Int(9));
        note->BindingEventIndex = Int(10);
        note->BindingEventOffset = Float(11);
        note->PositionXOffset = Float(12);
        note->PositionYOffset = Float(13);
        note->HitTime = Time(beat);
        // The end beat is converted on its own and the hit time subtracted, because the tempo can
        // change during the hold. The chart offset cancels out. At a steady 120 beats per minute,
        // a hold of 2 beats lasts 1 s.
        note->HoldTime = Time(beat + hold) - note->HitTime;
        // With a written speed of 2 and a global speed of 1.5 the note gets 3, or 2 on a track
        // that fixes its speed.
        note->LocalSpeed = speed * (track.NoteSpeedFixing ? 1.0f : _options.GlobalNoteSpeed);
        NextSlot(track.Notes, _noteCounter, "note", "\",?\"") = std::move(note);
    }

    void LayerHeader() {
        Split(3);
        TrackData& track = TrackAt(Int(1));
        // The layers stay null here; the first "]?" line for a layer creates it. A declared layer
        // without such a line is rejected in Finish.
        track.EventLayers = Data::MakeChartArray<EventLayerData>(static_cast<long long>(Reserve(Int(2))));
    }

    void EventHeader() {
        Split(5);
        TrackData& track = TrackAt(Int(1));
        const int layerIndex = Int(2);
        const int kind = Int(3);
        const int count = Int(4);
        std::shared_ptr<EventLayerData>& layer = SlotAt(track.EventLayers, layerIndex, "layer", "\"[?\"");
        // Created for the first kind only, so later headers add further kinds to the same layer.
        if (layer == nullptr) {
            layer = std::make_shared<EventLayerData>();
        }
        // A header with an unknown kind number is passed over and takes nothing from the budget,
        // but an event line of that kind fails in KindArray.
        if (layer->GetEventByIndex(kind) != nullptr) {
            layer->InitEventByIndex(kind, static_cast<int>(Reserve(count)));
        }
        // The counter is shared by all layers and kinds, so event lines have to follow their own
        // header directly, before the next "]?" line.
        _eventCounter = 0;
    }

    void EventLine() {
        Split(12);
        TrackData& track = TrackAt(Int(1));
        EventLayerData& layer = LayerAt(track, Int(2));
        const int kind = Int(3);
        // Built before the slot is taken, so a failing line does not move the counter.
        auto e = EventFrom(4);
        NextSlot(KindArray(layer.GetEventByIndex(kind), kind), _eventCounter, "event", "\"]?\"") = std::move(e);
    }

    void CameraEventHeader() {
        Split(3);
        const int kind = Int(1);
        const int count = Int(2);
        // Unknown kinds are passed over as in EventHeader.
        if (_chart->Camera.GetEventByIndex(kind) != nullptr) {
            _chart->Camera.InitEventByIndex(kind, static_cast<int>(Reserve(count)));
        }
        _cameraCounter = 0;
    }

    void CameraEventLine() {
        Split(10);
        const int kind = Int(1);
        // The camera has no track or layer field, so the event data begin at field 2.
        auto e = EventFrom(2);
        NextSlot(KindArray(_chart->Camera.GetEventByIndex(kind), kind), _cameraCounter, "camera event", "\"%]?\"") =
            std::move(e);
    }

    void CameraLine() {
        Split(2);
        _chart->Camera.BindingMovementIndex = Int(1);
    }

    void CustomEasingHeader() {
        Split(2);
        // Fills the list with empty slots and drops curves read before this header.
        _chart->CustomEasings.assign(Reserve(Int(1)), nullptr);
    }

    void CustomEasingLine() {
        Split(3);
        const int index = Int(1);
        const int kind = Int(2);
        auto& curves = _chart->CustomEasings;
        // The declared count is a starting size, not a limit. With 3 slots declared, index 5 grows
        // the list to 6, and the slots skipped over stay empty.
        if (index >= 0 && static_cast<std::size_t>(index) >= curves.size()) {
            // Growth is not charged to the budget, so the index is held below the number of lines;
            // otherwise one short line could demand an enormous list.
            if (static_cast<std::size_t>(index) >= _lineCount) {
                Fail<Engine::FormatException>("the curve index " + std::to_string(index) +
                                              " is beyond what the chart's " + std::to_string(_lineCount) +
                                              " lines can hold.");
            }
            curves.resize(static_cast<std::size_t>(index) + 1);
        }
        std::shared_ptr<Data::CustomEasingData> curve;
        // The first cut covered three fields, enough to learn the kind. The line is then cut again
        // to its full width: 3 + 4 = 7 fields for a Bezier curve, 3 + 128 = 131 for a sampled one.
        if (kind == 0) {
            Split(7);
            auto bezier = std::make_shared<Data::CustomEasingDataBezier>();
            bezier->CurrentData.emplace(Float(3), Float(4), Float(5), Float(6));
            curve = std::move(bezier);
        } else {
            Split(131);
            auto sampled = std::make_shared<Data::CustomEasingDataMathExp>();
            std::vector<float> samples(128);
            // Samples sit in fields 3 to 130; the last of them is also the last element of
            // _fields.
            for (int i = 0; i < 128; ++i) {
                samples[static_cast<std::size_t>(i)] = Float(3 + i);
            }
            sampled->CurrentData = std::move(samples);
            curve = std::move(sampled);
        }
        // Tested after the values are read, so a bad number in the line is reported ahead of a
        // negative index.
        if (index < 0) {
            Fail<Engine::IndexOutOfRangeException>("curve index " + std::to_string(index) + " is negative.");
        }
        curves[static_cast<std::size_t>(index)] = std::move(curve);
    }

    void StoryboardHeader() {
        Split(2);
        // The new slots are null until their "~ " lines are read, and storyboards from before this
        // header are dropped.
        _chart->Storyboards.assign(Reserve(Int(1)), nullptr);
    }

    void StoryboardLine() {
        Split(6);
        const int index = Int(1);
        auto storyboard = std::make_shared<Data::StoryboardData>();
        storyboard->ScaleFactorX = Float(2);
        storyboard->ScaleFactorY = Float(3);
        storyboard->ScaleFactorZ = Float(4);
        storyboard->BindingMovementIndex = Int(5);
        // Unlike the curve list, this one does not grow: the index must lie within the declared
        // count.
        if (index < 0 || static_cast<std::size_t>(index) >= _chart->Storyboards.size()) {
            Fail<Engine::IndexOutOfRangeException>("storyboard index " + std::to_string(index) + " is outside the " +
                                                   std::to_string(_chart->Storyboards.size()) + " declared.");
        }
        _chart->Storyboards[static_cast<std::size_t>(index)] = std::move(storyboard);
    }

    void StoryboardEventHeader() {
        Split(4);
        Data::StoryboardData& storyboard = StoryboardAt(Int(1));
        const int kind = Int(2);
        const int count = Int(3);
        // Unknown kinds are passed over here too, without touching the budget.
        if (storyboard.GetEventByIndex(kind) != nullptr) {
            storyboard.InitEventByIndex(kind, static_cast<int>(Reserve(count)));
        }
        _storyboardCounter = 0;
    }

    void StoryboardEventLine() {
        Split(11);
        Data::StoryboardData& storyboard = StoryboardAt(Int(1));
        const int kind = Int(2);
        // The storyboard index and the kind come first, so the event data begin at field 3.
        auto e = EventFrom(3);
        NextSlot(KindArray(storyboard.GetEventByIndex(kind), kind), _storyboardCounter, "storyboard event", "\"~]?\"") =
            std::move(e);
    }

    std::unique_ptr<ChartData> _chart;
    ChartReadOptions _options;
    std::size_t _lineCount;
    // Slots that header lines may still declare; it only goes down.
    std::size_t _budget;
    // Sized for the widest line, a sampled easing curve. Split must not be asked for more than 131
    // slots.
    std::array<std::string, 131> _fields;
    // A view into the text passed to ReadFormatV4, which has to stay alive while lines are read.
    std::string_view _line;
    std::size_t _number = 0;
    bool _tempoComplete = false;
    // Next free slot for each sort of data line, set back to 0 by the matching header line.
    std::size_t _bpmCounter = 0, _noteCounter = 0, _eventCounter = 0, _cameraCounter = 0, _storyboardCounter = 0;
};

// Returns nullptr for a text in neither format, which Read takes as the sign to try decryption. A
// text that has a known opening but a bad line throws instead, so it is not decrypted.
std::unique_ptr<ChartData> ReadOne(std::string_view text, const ChartReadOptions& options) {
    if (text.starts_with("ver,")) {
        return ChartUtility::ChartUtilityObsoleted::ReadFormatV3(text, options);
    }
    if (text.starts_with(ChartUtility::V4)) {
        // The converted string is a temporary that lives until ReadFormatV4 returns, long enough
        // for the reader's views into it.
        return ChartUtility::ReadFormatV4(ChartUtility::ConvertChartKeyword(text), options);
    }
    return nullptr;
}

ChartReadFailure FailureOf(const std::exception& e) {
    ChartReadFailure failure;
    failure.Message = e.what();
    if (const auto* where = dynamic_cast<const ChartTextPosition*>(&e)) {
        failure.Line = where->Line;
        failure.Field = where->Field;
    }
    return failure;
}

// The highlight key of a hit time: the float product with 1000, rounded half to even in double precision. Values
// outside the int range, infinities and NaN give the smallest int.
int HighlightKey(float hitTime) {
    const float product = hitTime * 1000.0f;
    // A product of 2.5 gives 2 and 3.5 gives 4 in the default rounding mode.
    const double rounded = std::nearbyint(static_cast<double>(product));
    // NaN fails both comparisons and so reaches the fallback too. The test has to come before the
    // cast, which is undefined for values an int cannot hold.
    if (rounded >= -2147483648.0 && rounded <= 2147483647.0) {
        return static_cast<int>(rounded);
    }
    return std::numeric_limits<int>::min();
}

// Turns a null slot, and in the overload below an absent array, into an exception that names it,
// for charts that did not go through RequireComplete.
template <class T> T& Required(const std::shared_ptr<T>& item, const char* what) {
    if (item == nullptr) {
        throw Engine::NullReferenceException(std::string(what) + " slot is not filled.");
    }
    return *item;
}

template <class T> std::vector<std::shared_ptr<T>>& Required(ChartArray<T>& array, const char* what) {
    if (!array) {
        throw Engine::NullReferenceException(std::string(what) + " are absent.");
    }
    return *array;
}

// Sets times and values only; the easing fields and Duration keep the defaults of TrackEvent.
std::shared_ptr<TrackEvent> Segment(float start, float end, float startValue, float endValue) {
    auto segment = std::make_shared<TrackEvent>();
    segment->StartTime = start;
    segment->EndTime = end;
    segment->StartValue = startValue;
    segment->EndValue = endValue;
    return segment;
}

} // namespace

// Reports through the result instead of throwing: whatever derives from std::exception becomes a
// Failure, decryption errors included.
ChartReadResult ChartUtility::Read(std::string_view text, const ChartReadOptions& options) {
    ChartReadResult result;
    try {
        // The limit applies to the text as given, before it is copied, decoded or decrypted.
        if (text.size() > MaxChartSize) {
            throw Engine::FormatException("The chart text has " + std::to_string(text.size()) +
                                          " bytes; a chart may have at most 64 MB (" + std::to_string(MaxChartSize) +
                                          " bytes).");
        }
        result.Chart = ReadOne(text, options);
        if (result.Chart == nullptr) {
            // If the decrypted text matches neither format either, Chart stays null and Failure
            // stays empty.
            result.Chart = ReadOne(Tools::StringEncryptor::Decrypt(text), options);
        }
    } catch (const std::exception& e) {
        result.Chart = nullptr;
        result.Failure = FailureOf(e);
    }
    return result;
}

ChartReadOptions ChartUtility::ReadOptionsFrom(const GlobalSettings& settings) {
    ChartReadOptions options;
    options.ChartOffsetMs = settings.ChartOffsetMs();
    options.GlobalNoteSpeed = settings.GlobalNoteSpeed();
    options.UsingNoteHighlight = settings.UsingNoteHighlight;
    return options;
}

// Adds the player's current settings and the logging to Read. A null result can mean a failure,
// which is logged, or a text that is no chart, which is not.
std::unique_ptr<ChartData> ChartUtility::ReadChart(std::optional<std::string_view> input) {
    ChartReadResult result;
    if (input) {
        result = Read(*input, ReadOptionsFrom(GlobalSettings::CurrentSettings()));
    } else {
        result.Failure = ChartReadFailure{0, -1, "The chart text is absent."};
    }
    if (result.Failure) {
        Engine::Debug::LogError("谱面读取出现错误");
        Engine::Debug::LogException(result.Failure->Message);
    }
    return std::move(result.Chart);
}

std::string ChartUtility::ConvertChartKeyword(std::string_view origin) {
    std::string out(origin);
    for (char& c : out) {
        // The cast matters because char may be signed: a byte of a multi-byte character would
        // otherwise give a negative index.
        c = kDecode[static_cast<unsigned char>(c)];
    }
    return out;
}

// Goes the opposite way to ConvertChartKeyword. Bytes that the table does not name map to
// themselves.
std::string ChartUtility::EncodeChartKeyword(std::string_view plain) {
    std::array<char, 256> encode{};
    for (int b = 0; b < 256; ++b) {
        encode[static_cast<std::size_t>(b)] = static_cast<char>(b);
    }
    for (const auto& entry : KeywordTable) {
        encode[static_cast<unsigned char>(entry.Character)] = entry.Symbol;
    }
    std::string out(plain);
    for (char& c : out) {
        for (const auto& entry : KeywordTable) {
            // A symbol already in the plain text would be decoded into another character later, so
            // the text is refused instead of stored with a changed meaning.
            if (c == entry.Symbol) {
                throw Engine::ArgumentException(std::string("The text holds the character '") + c +
                                                "', which the stored form uses for '" + entry.Character + "'.");
            }
        }
        c = encode[static_cast<unsigned char>(c)];
    }
    return out;
}

std::unique_ptr<ChartData> ChartUtility::ReadFormatV4(std::string_view input, const ChartReadOptions& options) {
    // The lines are counted in a pass of their own, because the reader needs its slot budget
    // before the first header line.
    V4Reader reader(LineCursor::Count(input), options);
    LineCursor lines(input);
    std::string_view line;
    for (std::size_t number = 1; lines.Next(line); ++number) {
        reader.Read(line, number);
    }
    return reader.Finish();
}

void ChartUtility::InitNoteHighlight(ChartData& data, const ChartReadOptions& options) {
    if (!options.UsingNoteHighlight) {
        return;
    }
    // Maps a millisecond key to the first note that had it. One map serves all tracks, so notes on
    // different tracks highlight each other.
    std::unordered_map<int, NoteData*> first;
    for (const auto& track : Required(data.Tracks, "Tracks")) {
        for (const auto& slot : Required(Required(track, "A track").Notes, "A track's notes")) {
            NoteData& note = Required(slot, "A note");
            const auto [seen, added] = first.try_emplace(HighlightKey(note.HitTime), &note);
            if (!added) {
                // The first note is marked only when a second one turns up. Hits at 1.0001 s and
                // 1.0004 s share key 1000 and are both marked; one at 1.0006 s has key 1001 and is
                // not. Fake notes take part as well.
                seen->second->IsHighlighted = true;
                note.IsHighlighted = true;
            }
        }
    }
}

// Replaces each layer's speed events with segments that cover the time from -10 s to 9999 s: an
// opening segment where needed, then each event followed by a segment that holds its end value
// until the next event starts.
void ChartUtility::InitSpeedEvents(ChartData& output) {
    for (const auto& track : Required(output.Tracks, "Tracks")) {
        for (const auto& layerSlot : Required(Required(track, "A track").EventLayers, "A track's event layers")) {
            EventLayerData& layer = Required(layerSlot, "An event layer");
            ChartArray<TrackEvent>& speed = layer.SpeedEvent;
            if (speed) {
                // The hold segments take their end from the following event, so the order by time
                // is needed here even when the caller has not sorted.
                Utility::FastSort(*speed);
            }
            if (GameplayUtility::IsNullOrEmpty(speed)) {
                // A layer without speed events gets one segment of speed 0 over the whole range.
                speed = std::vector<std::shared_ptr<TrackEvent>>{Segment(-10, 9999, 0, 0)};
                continue;
            }
            const auto& events = *speed;
            std::vector<std::shared_ptr<TrackEvent>> segments;
            // Two segments for each event and one for the opening.
            segments.reserve(events.size() * 2 + 1);
            const TrackEvent& head = Required(events.front(), "A speed event");
            // The time before the first event is filled with that event's start value. An event
            // that starts at -10 or earlier needs no such segment.
            if (head.StartTime > -10) {
                segments.push_back(Segment(-10, head.StartTime, head.StartValue, head.StartValue));
            }
            for (std::size_t k = 0; k < events.size(); ++k) {
                const TrackEvent& e = Required(events[k], "A speed event");
                const float next = k + 1 < events.size() ? Required(events[k + 1], "A speed event").StartTime : 9999;
                // The original record goes into the new list, so the loop below writes Duration
                // into it.
                segments.push_back(events[k]);
                segments.push_back(Segment(e.EndTime, next, e.EndValue, e.EndValue));
            }
            // Duration becomes the area under the speed curve before the segment, with speed taken
            // as linear inside it. For one event from 2 s to 4 s going from 1 to 3, the opening
            // segment has 0, the event has 12 * 1 = 12, and the hold after it has 12 + 2 * 2 = 16.
            float sum = 0;
            for (const auto& s : segments) {
                s->Duration = sum;
                sum += (s->EndTime - s->StartTime) * (s->StartValue + s->EndValue) * 0.5f;
            }
            // Assigned last, because `events` refers to the old list until then.
            speed = std::move(segments);
        }
    }
}

// Replaces eased events with straight pieces of at most about 0.02 s. The input is changed as
// well: it is sorted, and short events are switched to linear easing in their own records. An
// absent input gives a present, empty array.
ChartArray<TrackEvent> ChartUtility::ConvertToLinear(ChartArray<TrackEvent>& input) {
    std::vector<std::shared_ptr<TrackEvent>> output;
    if (GameplayUtility::IsNullOrEmpty(input)) {
        return output;
    }
    Utility::FastSort(*input);
    constexpr float kPiece = 0.02f;
    for (const auto& slot : *input) {
        TrackEvent& e = Required(slot, "An event");
        // An event that ends before it starts is left out of the result.
        if (e.EndTime < e.StartTime) {
            continue;
        }
        const float d = e.EndTime - e.StartTime;
        // An event that is linear already or no longer than one piece is kept as the same record,
        // not copied.
        if (e.EasingType == EaseUtility::Ease::Linear || d <= kPiece) {
            e.EasingType = EaseUtility::Ease::Linear;
            output.push_back(slot);
            continue;
        }
        const auto value = [&e, d](float x) {
            // Outside the event the stored values are returned directly, so both ends are exact
            // whatever the easing function gives there.
            if (x <= e.StartTime) {
                return e.StartValue;
            }
            if (x >= e.EndTime) {
                return e.EndValue;
            }
            return e.StartValue + (e.EndValue - e.StartValue) *
                                      EaseUtility::Evaluate(e.EasingType, x - e.StartTime, d, e.StartRange, e.EndRange);
        };
        float a = e.StartTime;
        // An event from 0 to 0.05 s gives pieces 0 to 0.02 and 0.02 to 0.04 here, and 0.04 to 0.05
        // after the loop. Neighbouring pieces evaluate the same time, so the values join without a
        // jump.
        while (a + kPiece < e.EndTime) {
            const float b = a + kPiece;
            // Far from zero a float step of 0.02 s no longer moves the time; the rest is the last piece then.
            if (!(b > a)) {
                break;
            }
            output.push_back(Segment(a, b, value(a), value(b)));
            a = b;
        }
        // Ends at the event's own end time and value, so rounding collected in `a` cannot move the
        // end.
        output.push_back(Segment(a, e.EndTime, value(a), e.EndValue));
    }
    return output;
}

void ChartUtility::InitLinearEvents(ChartData& data) {
    for (const auto& track : Required(data.Tracks, "Tracks")) {
        for (const auto& layer : Required(Required(track, "A track").EventLayers, "A track's event layers")) {
            // Empty layer slots are skipped here, while absent tracks, notes-independent track
            // slots and layer arrays still throw through Required.
            if (layer == nullptr) {
                continue;
            }
            // Kinds 0 to 7: the moves, rotations, scale and alpha.
            for (int kind = 0; kind < 8; ++kind) {
                ChartArray<TrackEvent>& events = *layer->GetEventByIndex(kind);
                // The result is complete before it is assigned, so the array can be both input and
                // target. Kinds that were absent become present and empty.
                events = ConvertToLinear(events);
            }
        }
    }
}

} // namespace ORVANE::Utils
