// The reader of the obsolete record format: records separated by ";", fields by ",", each record known by a keyword
// found anywhere in it.
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "data/chart/ChartCheck.h"
#include "data/chart/ChartNumber.h"
#include "data/chart/ChartReadError.h"
#include "data/chart/ChartUtility.h"
#include "data/chart/GameplayUtility.h"
#include "engine/core/Exceptions.h"
#include "services/utils/Utility.h"
#include "services/utils/tools/StringHelper.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::Utils {
namespace {

using Data::BpmGroup;
using Data::ChartArray;
using Data::ChartData;
using Data::EventLayerData;
using Data::NoteData;
using Data::NoteType;
using Data::TrackData;
using Data::TrackEvent;
using Tools::StringHelper;
using Tools::UnicodeText;

// The format's nine event kinds are the first nine rows of the layer's kind table (move x, y, z, rotate x, y, z,
// alpha, scale, speed), in the same order; each is known by its axis key.
constexpr int kKinds = 9;
// Body takes the first key found in a record as its kind and uses its index as a row of
// EventLayerData::EventKinds, so both orders must match. The index is not the table's Kind number:
// "Ap" is row 6 with number 7.
constexpr std::array<std::string_view, kKinds> kAxes{"Mx", "My", "Mz", "Rx", "Ry", "Rz", "Ap", "Sc", "Sp"};

// Returns a view into the caller's text, which must outlive it. Both scans go by whole characters,
// so one of several bytes is never cut in two. Text of white space alone gives an empty view.
std::string_view TrimWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        if (!UnicodeText::IsWhiteSpace(UnicodeText::Next(text, next))) {
            break;
        }
        begin = next;
    }
    text.remove_prefix(begin);
    // Scan forward for the end of the last character that is not white space.
    std::size_t end = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = UnicodeText::Next(text, pos);
        if (!UnicodeText::IsWhiteSpace(c)) {
            // For "a b " this moves to 1, then to 3, and the final space leaves it there.
            end = pos;
        }
    }
    return text.substr(0, end);
}

// The match is case-sensitive, which keeps the header keyword "tracksCt" apart from the event
// keyword "trackSc".
bool Contains(std::string_view record, std::string_view keyword) {
    return record.find(keyword) != std::string_view::npos;
}

// Reads one chart in two passes over the split records: Header gathers what the rest depends on,
// Body converts beats to times and collects notes and events, and Assemble moves these into the
// chart. An instance is good for one Read, which gives the chart away and empties the collections.
class V3Reader {
public:
    // _budget is computed from _records, so _records must stay declared before it: members are
    // initialised in declaration order.
    V3Reader(std::string_view text, const ChartReadOptions& options)
        : _chart(std::make_unique<ChartData>()), _options(options), _records(StringHelper::FastSplit(text, ";", false)),
          _budget(_records.size()) {}

    std::unique_ptr<ChartData> Read() {
        // The caller's offset enters in seconds with its sign turned, and each "offset" record
        // adds to it: 250 ms gives -0.25, and a record of 1 then makes 0.75.
        _chart->Offset = static_cast<float>(-_options.ChartOffsetMs) / 1000;
        std::vector<std::shared_ptr<BpmGroup>> groups;
        for (std::size_t i = 0; i < _records.size(); ++i) {
            Header(i, groups);
        }
        if (groups.empty()) {
            throw Engine::FormatException("The obsolete chart has no \"bpmGp\" record.");
        }
        // This must come before the second pass, since Seconds converts every beat with these
        // groups.
        _chart->BpmGroups = std::move(groups);
        GameplayUtility::Init(_chart->BpmGroups);

        // A separate pass lets notes and events stand before the tempo, offset and version records
        // that they depend on.
        for (std::size_t i = 0; i < _records.size(); ++i) {
            Body(i);
        }
        if (!_chart->Tracks) {
            throw Engine::FormatException("The obsolete chart has no \"tracksCt\" record.");
        }
        Assemble();
        for (const auto& track : *_chart->Tracks) {
            ChartUtility::ChartUtilityObsoleted::SortEventLayer(track->EventLayers);
        }
        ChartUtility::InitNoteHighlight(*_chart, _options);
        ChartUtility::InitSpeedEvents(*_chart);
        ChartCheck::CountNotesWhenUndeclared(*_chart);
        return std::move(_chart);
    }

private:
    // Reports the record last given to Cut, so Cut must run first. Record numbers count from 1,
    // field numbers from 0, and a field of -1 names no single field.
    template <class E> [[noreturn]] void Fail(const std::string& message, int field = -1) const {
        std::string record(_record.substr(0, 80));
        throw ChartReadError<E>("Record " + std::to_string(_index + 1) + " \"" + record + "\": " + message,
                                {_index + 1, field});
    }

    // Makes a record the current one for Field, the number readers and Fail. _record is only a
    // view; it stays valid because both passes hand in text held by _records, which is not changed
    // after construction.
    void Cut(std::size_t index, std::string_view record) {
        _index = index;
        _record = record;
        _fields = StringHelper::FastSplit(record, ",", false);
    }

    const std::string& Field(std::size_t i) const {
        if (i >= _fields.size()) {
            Fail<Engine::IndexOutOfRangeException>("field " + std::to_string(i) + " is missing.", static_cast<int>(i));
        }
        return _fields[i];
    }
    int Int(std::size_t i) const {
        const auto value = ChartNumber::TryParseInt(Field(i));
        if (!value) {
            Fail<Engine::FormatException>("field " + std::to_string(i) + " \"" + Field(i) + "\" is not an integer.",
                                          static_cast<int>(i));
        }
        return *value;
    }
    float Float(std::size_t i) const {
        const auto value = ChartNumber::TryParseFloat(Field(i));
        if (!value) {
            Fail<Engine::FormatException>("field " + std::to_string(i) + " \"" + Field(i) + "\" is not a number.",
                                          static_cast<int>(i));
        }
        return *value;
    }

    // A beat, hold length or offset: infinity or NaN would make every time read from it so too.
    float Finite(std::size_t i, const char* what) const {
        const float value = Float(i);
        if (!std::isfinite(value)) {
            Fail<Engine::FormatException>("field " + std::to_string(i) + " \"" + Field(i) + "\" is not a finite " +
                                              what + ".",
                                          static_cast<int>(i));
        }
        return value;
    }

    // Charges a declared count against one budget, shared by tracks and layers, before memory is
    // set aside for it. A complete chart stays within it, since Assemble demands an "eventLy"
    // record for each track and nine kinds of event for each layer. With 30 records, 2 tracks
    // leave 28, so a layer count of 29 fails. Nothing is given back when a later record replaces
    // an earlier list.
    std::size_t Reserve(int count) {
        if (count < 0) {
            Fail<Engine::FormatException>("the count " + std::to_string(count) + " is negative.");
        }
        const auto wanted = static_cast<std::size_t>(count);
        if (wanted > _budget) {
            Fail<Engine::FormatException>("the count " + std::to_string(count) + " declares more than the chart's " +
                                          std::to_string(_records.size()) + " records can fill.");
        }
        _budget -= wanted;
        return wanted;
    }

    // The keywords are tried in this order and the first match wins; a record with none of them is
    // passed over.
    void Header(std::size_t index, std::vector<std::shared_ptr<BpmGroup>>& groups) {
        const std::string& record = _records[index];
        if (Contains(record, "ver")) {
            Cut(index, record);
            // Parsed without Int, so that text which is no integer gets the same error as a
            // version below 3. A missing field still fails in Field.
            const auto version = ChartNumber::TryParseInt(Field(1));
            if (!version || *version < 3) {
                throw ChartReadError<Engine::NotSupportedException>(
                    "The obsoleted ORVANE Chart Format v1/v2 is not supported now.", {index + 1, 1});
            }
            _chart->Version = *version;
        } else if (Contains(record, "offset")) {
            Cut(index, record);
            _chart->Offset += Finite(1, "offset");
        } else if (Contains(record, "tracksCt")) {
            Cut(index, record);
            // A repeated record replaces the tracks, along with any layers already given to them,
            // and its count is charged again.
            const std::size_t count = Reserve(Int(1));
            std::vector<std::shared_ptr<TrackData>> tracks(count);
            for (auto& track : tracks) {
                track = std::make_shared<TrackData>();
            }
            _chart->Tracks = std::move(tracks);
        } else if (Contains(record, "noteCt")) {
            Cut(index, record);
            _chart->NoteCount = Int(1);
        } else if (Contains(record, "eventLy")) {
            Cut(index, record);
            const int track = Int(1);
            const int layers = Int(2);
            if (!_chart->Tracks) {
                Fail<Engine::NullReferenceException>("an \"eventLy\" record must follow the \"tracksCt\" record.");
            }
            if (track < 0 || static_cast<std::size_t>(track) >= _chart->Tracks->size()) {
                Fail<Engine::IndexOutOfRangeException>("track " + std::to_string(track) + " is outside the " +
                                                       std::to_string(_chart->Tracks->size()) + " tracks.");
            }
            // A count of 0 or less leaves the track's layers as they were; Assemble refuses a
            // track that never gets any.
            if (layers >= 1) {
                std::vector<std::shared_ptr<EventLayerData>> list(Reserve(layers));
                for (auto& layer : list) {
                    layer = std::make_shared<EventLayerData>();
                }
                (*_chart->Tracks)[static_cast<std::size_t>(track)]->EventLayers = std::move(list);
            }
        } else if (Contains(record, "bpmGp")) {
            Cut(index, record);
            auto group = std::make_shared<BpmGroup>();
            group->ChangeBeat = Finite(1, "beat");
            group->TargetBpm = Float(2);
            // RequireTempo is given only the tempo, so its error is thrown again with the record's
            // number and text.
            try {
                ChartCheck::RequireTempo(group->TargetBpm);
            } catch (const std::exception& e) {
                Fail<Engine::FormatException>(e.what());
            }
            groups.push_back(std::move(group));
        }
    }

    // With an offset of 0.75, a beat at 2 s gets the time 1.25. The result is final only after the
    // header pass, as "offset" records may stand anywhere.
    float Time(float beat) const { return FiniteTime(Seconds(beat) - _chart->Offset, beat); }
    float Seconds(float beat) const {
        return FiniteTime(GameplayUtility::GetTimeFromBeat(beat, _chart->BpmGroups), beat);
    }
    // A finite beat can still overflow on conversion, hence a check after the tempo lookup and
    // another after the offset.
    float FiniteTime(float time, float beat) const {
        if (!std::isfinite(time)) {
            Fail<Engine::FormatException>("the beat " + ChartNumber::FormatFloat(beat) +
                                          " lies beyond the times a float can hold.");
        }
        return time;
    }

    // Fields from `first` on: speed, alpha and, in version 3, the attribute.
    void NoteTail(NoteData& note, std::size_t first) const {
        note.LocalSpeed = Float(first) * _options.GlobalNoteSpeed;
        note.LocalAlpha = Float(first + 1);
        // Above version 3 the attribute is not read, so a note record may end with its alpha.
        if (_chart->Version == 3) {
            note.Attribute = static_cast<Data::NoteAttribute>(Int(first + 2));
        }
    }

    // Turns a record into one note or one event, or does nothing if it names neither. A note
    // keyword takes precedence over a track keyword in the same record.
    void Body(std::size_t index) {
        const std::string_view record = TrimWhiteSpace(_records[index]);
        static constexpr std::array<std::pair<std::string_view, NoteType>, 5> kNotes{{
            {"noteCk", NoteType::Click},
            {"noteDg", NoteType::Drag},
            {"noteFk", NoteType::Flick},
            {"noteHd", NoteType::Hold},
            {"noteDf", NoteType::DFlick},
        }};
        for (const auto& [keyword, type] : kNotes) {
            if (!Contains(record, keyword)) {
                continue;
            }
            Cut(index, record);
            auto note = std::make_shared<NoteData>();
            note->Type = type;
            const int track = Int(1);
            // Without tracks the chart fails once the records are read.
            if (_chart->Tracks && (track < 0 || static_cast<std::size_t>(track) >= _chart->Tracks->size())) {
                Fail<Engine::IndexOutOfRangeException>("track " + std::to_string(track) + " is outside the " +
                                                           std::to_string(_chart->Tracks->size()) + " tracks.",
                                                       1);
            }
            const float beat = Finite(2, "beat");
            note->HitTime = Time(beat);
            if (type == NoteType::Hold) {
                // The length is given in beats, so it becomes the difference of two converted
                // beats; converting it alone would measure from beat 0 instead of from the note.
                // The chart offset would cancel out, so Seconds is enough.
                note->HoldTime = Seconds(beat + Finite(3, "beat")) - Seconds(beat);
                NoteTail(*note, 4);
            } else if (type == NoteType::DFlick) {
                note->DFlickKey = Int(3);
                note->DFlickNum = Int(4);
                NoteTail(*note, 5);
            } else {
                NoteTail(*note, 3);
            }
            _notes[track].push_back(std::move(note));
            return;
        }
        // In version 3, "trackMy,0,1,4,8,0,5,0,0,1" is kind 1 on track 0, layer 1: from value 0 to
        // 5 between beats 4 and 8, with easing 0 over the range 0 to 1. It is stored under the key
        // {0, 1, 1}.
        for (const std::string_view keyword : {"trackM", "trackR", "trackAp", "trackSc", "trackSp"}) {
            if (!Contains(record, keyword)) {
                continue;
            }
            int kind = -1;
            for (int k = 0; k < kKinds && kind < 0; ++k) {
                if (Contains(record, kAxes[static_cast<std::size_t>(k)])) {
                    kind = k;
                }
            }
            // A track keyword without an axis key makes no event, and the record is skipped
            // without an error.
            if (kind < 0) {
                return;
            }
            Cut(index, record);
            auto e = std::make_shared<TrackEvent>();
            const int track = Int(1);
            const int layer = Int(2);
            e->StartTime = Time(Finite(3, "beat"));
            e->EndTime = Time(Finite(4, "beat"));
            e->StartValue = Float(5);
            e->EndValue = Float(6);
            e->EasingType = static_cast<EaseUtility::Ease>(Int(7));
            if (_chart->Version == 3) {
                e->StartRange = Float(8);
                e->EndRange = Float(9);
            }
            // Track and layer are not compared with the declared ones here. Assemble looks up only
            // the keys of declared layers, and other entries go away with the reader.
            _events[{track, layer, kind}].push_back(std::move(e));
            return;
        }
    }

    // A track may lack notes, but it needs at least one layer, and each layer needs an event of
    // each of the nine kinds. The last three kinds of the table are not touched.
    void Assemble() {
        auto& tracks = *_chart->Tracks;
        for (std::size_t k = 0; k < tracks.size(); ++k) {
            const int track = static_cast<int>(k);
            TrackData& data = *tracks[k];
            auto notes = _notes.find(track);
            // A track without notes gets an empty array rather than an absent one, because the
            // sort below dereferences it.
            data.Notes = notes != _notes.end() ? std::move(notes->second) : std::vector<std::shared_ptr<NoteData>>{};
            Utility::FastSort(*data.Notes);
            if (!data.EventLayers) {
                throw Engine::FormatException("Track " + std::to_string(k) +
                                              " has no \"eventLy\" record with at least one layer.");
            }
            auto& layers = *data.EventLayers;
            for (std::size_t l = 0; l < layers.size(); ++l) {
                EventLayerData& layer = *layers[l];
                for (int kind = 0; kind < kKinds; ++kind) {
                    auto events = _events.find({track, static_cast<int>(l), kind});
                    if (events == _events.end()) {
                        throw Engine::FormatException("Track " + std::to_string(k) + ", layer " + std::to_string(l) +
                                                      " has no events of kind " + std::to_string(kind) + ".");
                    }
                    // Picked by row, not by Kind number: kind 6 here is AlphaEvent, while
                    // GetEventByIndex(6) gives ScaleEvent.
                    layer.*EventLayerData::EventKinds[static_cast<std::size_t>(kind)].Member =
                        std::move(events->second);
                }
            }
        }
    }

    std::unique_ptr<ChartData> _chart;
    ChartReadOptions _options;
    std::vector<std::string> _records;
    // How many more tracks and layers may be declared.
    std::size_t _budget;
    std::size_t _index = 0;
    std::string_view _record;
    std::vector<std::string> _fields;
    std::map<int, std::vector<std::shared_ptr<NoteData>>> _notes;
    // Keyed by track, layer and index into kAxes.
    std::map<std::tuple<int, int, int>, std::vector<std::shared_ptr<TrackEvent>>> _events;
};

} // namespace

// The reader keeps its own copies of the records, so the text need only last for this call. The
// caller owns the result.
std::unique_ptr<ChartData> ChartUtility::ChartUtilityObsoleted::ReadFormatV3(std::string_view str,
                                                                             const ChartReadOptions& options) {
    return V3Reader(str, options).Read();
}

// Leaves each layer with sorted moves, rotations and alpha, at least one event in each. Scale is
// sorted only if present and gets no default; the remaining kinds stay as they are.
void ChartUtility::ChartUtilityObsoleted::SortEventLayer(ChartArray<EventLayerData>& eventLayers) {
    if (!eventLayers) {
        throw Engine::NullReferenceException("The event layers are absent.");
    }
    for (const auto& layer : *eventLayers) {
        if (layer == nullptr) {
            throw Engine::NullReferenceException("An event layer slot is not filled.");
        }
        // The six moves and rotations, the first six rows of the kind table.
        for (std::size_t row = 0; row < 6; ++row) {
            ChartArray<TrackEvent>& events = (*layer).*EventLayerData::EventKinds[row].Member;
            events = OrderByStartTime(std::move(events), 0);
        }
        layer->AlphaEvent = OrderByStartTime(std::move(layer->AlphaEvent), 1);
        if (layer->ScaleEvent) {
            Utility::FastSort(*layer->ScaleEvent);
        }
    }
}

// Takes the array by value so that callers can move theirs in and store the result back. An absent
// or empty array becomes a single event that holds defaultValue from start to end.
ChartArray<TrackEvent> ChartUtility::ChartUtilityObsoleted::OrderByStartTime(ChartArray<TrackEvent> trackEvent,
                                                                             float defaultValue) {
    if (GameplayUtility::IsNullOrEmpty(trackEvent)) {
        auto e = std::make_shared<TrackEvent>();
        e->StartValue = defaultValue;
        e->EndValue = defaultValue;
        return std::vector<std::shared_ptr<TrackEvent>>{std::move(e)};
    }
    Utility::FastSort(*trackEvent);
    return trackEvent;
}

} // namespace ORVANE::Utils
