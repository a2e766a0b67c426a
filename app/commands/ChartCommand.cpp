// `orvane chart check|dump|encode FILE`: the game's chart reader for chart authors.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "app/AppCommands.h"
#include "common/utils/JsonWriter.h"
#include "data/chart/ChartData.h"
#include "data/chart/ChartNumber.h"
#include "data/chart/ChartUtility.h"
#include "engine/host/Boot.h"
#include "services/global/GlobalSettings.h"

namespace ORVANE::App {
namespace {

using ORVANE::Data::ChartArray;
using ORVANE::Data::ChartData;
using ORVANE::Data::TrackEvent;
using ORVANE::Utils::ChartNumber;
using ORVANE::Utils::ChartUtility;

// What a chart subcommand was asked for.
struct ChartOptions {
    // One record serves all three subcommands; check and encode offer no player settings, so for
    // them the defaults below stand.
    std::string file;
    bool plain = false;     // the file is written with plain digits, not the stored symbols
    int offsetMs = 0;       // the player's chart offset setting
    float noteSpeed = 1;    // the player's note speed setting
    bool highlight = false; // the note highlight setting
};

// The file's text as the game's text assets give it: a UTF-8 byte-order mark is not part of it. Only a regular file
// within the reader's size bound is read.
std::string ReadFile(const std::string& path) {
    // The overload with an error code does not throw, so a missing path reaches the message below
    // instead of a filesystem exception.
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status)) {
        throw std::runtime_error("cannot read " + path + ": there is no such file");
    }
    // Directories, pipes and devices stop here, before the size is asked for and the file is
    // opened; opening a pipe could wait forever for a writer.
    if (!std::filesystem::is_regular_file(status)) {
        throw std::runtime_error(path + " is not a regular file");
    }
    const auto size = std::filesystem::file_size(path, error);
    // A file of exactly MaxChartSize bytes is still read. When the size cannot be determined this
    // test is skipped and the open below decides.
    if (!error && size > ChartUtility::MaxChartSize) {
        throw std::runtime_error(path + " has " + std::to_string(size) + " bytes; a chart may have at most 64 MB (" +
                                 std::to_string(ChartUtility::MaxChartSize) + " bytes), so it is not read");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The mark has to go before the text is returned: the callers recognise the format by its
    // first characters, and with three bytes in front neither "ver," nor "#4" would match.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

// The settings the cipher of enciphered charts needs; the player's preferences are neither read nor written.
void PrepareSettings(const GameOptions& options) {
    Engine::Boot(options.ForBoot(Engine::BootMode::Tool));
}

// The reader's options for the command's values, kept in range by the settings record's own rules.
ORVANE::Utils::ChartReadOptions ReadOptions(const ChartOptions& chart) {
    // A throwaway record, used for the range rules in its setters: by the option's help, an offset
    // of 1234 ms comes out as 500. Passing the raw values straight to the reader would skip those
    // rules.
    ORVANE::Global::GlobalSettings settings;
    settings.SetChartOffsetMs(chart.offsetMs);
    settings.SetGlobalNoteSpeed(chart.noteSpeed);
    settings.UsingNoteHighlight = chart.highlight;
    return ChartUtility::ReadOptionsFrom(settings);
}

// Reads the chart; on failure prints the reader's reason and returns none.
std::unique_ptr<ChartData> Load(const char* command, const ChartOptions& chart) {
    // There are two ways to fail here: a file that cannot be read or encoded throws, while a text
    // the reader rejects is reported on standard error and gives null. Callers must test for null;
    // both ways end in exit code 1.
    std::string text = ReadFile(chart.file);
    // The reader expects stored symbols, so a plain text is encoded first. A text beginning with
    // "ver," goes to the reader as it is even with --plain, and one already in the stored form is
    // refused rather than encoded a second time.
    if (chart.plain && !text.starts_with("ver,")) {
        if (text.starts_with(ChartUtility::V4)) {
            throw std::runtime_error(chart.file +
                                     " is in the stored form, not written with plain digits: leave out --plain");
        }
        try {
            text = ChartUtility::EncodeChartKeyword(text);
        } catch (const std::exception& e) {
            throw std::runtime_error(chart.file + ": " + e.what());
        }
    }
    auto result = ChartUtility::Read(text, ReadOptions(chart));
    if (result.Chart == nullptr) {
        // Failure is empty when the reader gave no reason of its own; the text then counts as
        // neither format, and the hint about --plain is added only if the flag was not given.
        const std::string reason = result.Failure
                                       ? result.Failure->Message
                                       : "the text is not a chart in either format" +
                                             std::string(chart.plain ? "" : " (use --plain for plain digits)");
        std::fprintf(stderr, "orvane chart %s: %s is not readable:\n  %s\n", command, chart.file.c_str(),
                     reason.c_str());
    }
    // The explicit move is needed: Chart is a member of a local, which a return does not move by
    // itself, and a unique_ptr cannot be copied.
    return std::move(result.Chart);
}

using Tolvex::Common::Utils::JsonWriter;

void WriteFloat(JsonWriter& json, float value) {
    // JSON has no NaN or infinities: they are written as strings.
    if (std::isfinite(value)) {
        // Raw output puts the formatter's digits into the JSON unquoted, so the number looks just
        // as ChartNumber writes it.
        json.WriteRawValue(ChartNumber::FormatFloat(value));
    } else {
        json.WriteValue(ChartNumber::FormatFloat(value));
    }
}

template <class T> void Member(JsonWriter& json, const char* name, T value) {
    json.WritePropertyName(name);
    // The branch is chosen at compile time from the argument's type, so floating-point members all
    // pass through WriteFloat and its rule for NaN. Enums have to be cast to int by the caller to
    // print as numbers.
    if constexpr (std::is_floating_point_v<T>) {
        WriteFloat(json, value);
    } else {
        json.WriteValue(value);
    }
}

void WriteEvent(JsonWriter& json, const TrackEvent& e) {
    // Passing true keeps the whole record on one line even though the writer indents; the
    // containers call this without it.
    json.WriteStartObject(true);
    Member(json, "StartTime", e.StartTime);
    Member(json, "EndTime", e.EndTime);
    Member(json, "StartValue", e.StartValue);
    Member(json, "EndValue", e.EndValue);
    Member(json, "EasingType", static_cast<int>(e.EasingType));
    Member(json, "StartRange", e.StartRange);
    Member(json, "EndRange", e.EndRange);
    Member(json, "CustomEasingIndex", e.CustomEasingIndex);
    Member(json, "Duration", e.Duration);
    json.WriteEndObject();
}

// An array of records: null when absent, null entries for unfilled slots.
template <class T, class Write> void WriteArray(JsonWriter& json, const ChartArray<T>& array, Write write) {
    // Absent and empty differ in the output: an absent array prints null, an empty one prints [].
    // Three slots with the middle one unfilled print as record, null, record, so the indices in
    // the output match those in the chart.
    if (!array) {
        json.WriteNull();
        return;
    }
    json.WriteStartArray();
    for (const auto& item : *array) {
        if (item == nullptr) {
            json.WriteNull();
        } else {
            write(json, *item);
        }
    }
    json.WriteEndArray();
}

// Every event array of a record, by its kind table.
template <class Owner> void WriteEventArrays(JsonWriter& json, const Owner& owner) {
    // Each table row holds a JSON name and a pointer to member, which picks the array out of this
    // owner. The output order is the table's order, and a row added to the table appears here
    // without further change.
    for (const auto& kind : Owner::EventKinds) {
        json.WritePropertyName(kind.Name);
        WriteArray(json, owner.*kind.Member, WriteEvent);
    }
}

// Builds the whole document in memory and returns it with a final line break. The order of the
// calls is the order of the members in the output, and each start call needs its matching end call
// for the JSON to stay well formed.
std::string Dump(const ChartData& chart) {
    using namespace ORVANE::Data;
    // Containers one member per line, records (notes, events, tempo groups) on one line each.
    JsonWriter json(JsonWriter::Formatting::Indented);
    json.WriteStartObject();
    Member(json, "Version", chart.Version);
    Member(json, "Offset", chart.Offset);
    Member(json, "NoteCount", chart.NoteCount);
    json.WritePropertyName("BpmGroups");
    // The lambdas capture nothing: WriteArray hands them the same writer under another name, so
    // nested records continue the one document.
    WriteArray(json, chart.BpmGroups, [](JsonWriter& out, const BpmGroup& g) {
        out.WriteStartObject(true);
        Member(out, "TargetBpm", g.TargetBpm);
        Member(out, "ChangeBeat", g.ChangeBeat);
        Member(out, "Duration", g.Duration);
        out.WriteEndObject();
    });
    json.WritePropertyName("Tracks");
    WriteArray(json, chart.Tracks, [](JsonWriter& out, const TrackData& track) {
        out.WriteStartObject();
        out.WritePropertyName("Notes");
        WriteArray(out, track.Notes, [](JsonWriter& o, const NoteData& n) {
            o.WriteStartObject(true);
            // Enums are printed as their numeric values, so renaming an enumerator leaves the
            // output alone while renumbering changes it.
            Member(o, "Type", static_cast<int>(n.Type));
            Member(o, "HitTime", n.HitTime);
            Member(o, "HoldTime", n.HoldTime);
            Member(o, "DFlickKey", n.DFlickKey);
            Member(o, "DFlickNum", n.DFlickNum);
            Member(o, "LocalSpeed", n.LocalSpeed);
            Member(o, "LocalAlpha", n.LocalAlpha);
            Member(o, "Attribute", static_cast<int>(n.Attribute));
            Member(o, "PositionXOffset", n.PositionXOffset);
            Member(o, "PositionYOffset", n.PositionYOffset);
            Member(o, "IsHighlighted", n.IsHighlighted);
            o.WriteEndObject();
        });
        out.WritePropertyName("EventLayers");
        WriteArray(out, track.EventLayers, [](JsonWriter& o, const EventLayerData& layer) {
            o.WriteStartObject();
            WriteEventArrays(o, layer);
            o.WriteEndObject();
        });
        Member(out, "BindingMovementIndex", track.BindingMovementIndex);
        Member(out, "BindingEventIndex", track.BindingEventIndex);
        Member(out, "BindingEventOffset", track.BindingEventOffset);
        Member(out, "BindingJudgementIndex", track.BindingJudgementIndex);
        Member(out, "NoteSpeedFixing", track.NoteSpeedFixing);
        out.WriteEndObject();
    });
    json.WritePropertyName("Camera");
    json.WriteStartObject();
    // The camera is a single record held by value, so it has no null case and is opened and closed
    // here by hand.
    WriteEventArrays(json, chart.Camera);
    Member(json, "BindingMovementIndex", chart.Camera.BindingMovementIndex);
    json.WriteEndObject();
    // Only the number of custom easings is printed, not their contents; events refer to them
    // through CustomEasingIndex.
    Member(json, "CustomEasings", static_cast<int>(chart.CustomEasings.size()));
    json.WritePropertyName("Storyboards");
    json.WriteStartArray();
    // This list is not an optional array like the ones above, so with no storyboards it prints []
    // and not null.
    for (const auto& storyboard : chart.Storyboards) {
        json.WriteStartObject();
        WriteEventArrays(json, *storyboard);
        Member(json, "ScaleFactorX", storyboard->ScaleFactorX);
        Member(json, "ScaleFactorY", storyboard->ScaleFactorY);
        Member(json, "ScaleFactorZ", storyboard->ScaleFactorZ);
        Member(json, "BindingMovementIndex", storyboard->BindingMovementIndex);
        json.WriteEndObject();
    }
    json.WriteEndArray();
    json.WriteEndObject();
    return json.Text() + "\n";
}

// Succeeds when Load returns a chart. It adds up the notes stored in the tracks and prints the sum
// beside the chart's own NoteCount: tracks with 3 and 5 notes give 8 notes, whatever NoteCount
// says.
int Check(const ChartOptions& chart) {
    const auto data = Load("check", chart);
    if (data == nullptr) {
        return 1;
    }
    int notes = 0;
    for (const auto& track : *data->Tracks) {
        notes += static_cast<int>(track->Notes->size());
    }
    std::printf("%s: readable, version %d, %zu tracks, %d notes, note count %d\n", chart.file.c_str(), data->Version,
                data->Tracks->size(), notes, data->NoteCount);
    return 0;
}

int DumpCommand(const ChartOptions& chart) {
    const auto data = Load("dump", chart);
    if (data == nullptr) {
        return 1;
    }
    // The text is complete before the first byte is written, so an exception while dumping leaves
    // standard output empty instead of holding half a document.
    const std::string text = Dump(*data);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

// Works on the text alone: the chart is not parsed, so output from here does not prove that the
// chart is readable. The check subcommand answers that.
int Encode(const ChartOptions& chart) {
    const std::string text = ReadFile(chart.file);
    // Tested first so that a file already in the stored form gets its own message and not the one
    // about a missing "#4".
    if (text.starts_with(ChartUtility::V4)) {
        std::fprintf(stderr, "orvane chart encode: %s is in the stored form already\n", chart.file.c_str());
        return 1;
    }
    // This also turns away texts beginning with "ver,", which Load passes to the reader without
    // encoding.
    if (!text.starts_with("#4")) {
        std::fprintf(stderr,
                     "orvane chart encode: %s is not a current-format chart written with plain digits "
                     "(it must begin with \"#4\")\n",
                     chart.file.c_str());
        return 1;
    }
    std::string stored;
    try {
        stored = ChartUtility::EncodeChartKeyword(text);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvane chart encode: %s: %s\n", chart.file.c_str(), e.what());
        return 1;
    }
    // No line break is added, unlike in Dump, so redirected output holds exactly the stored text.
    std::fwrite(stored.data(), 1, stored.size(), stdout);
    return 0;
}

} // namespace

CommandRun AddChartCommand(CLI::App& parent, const GameOptions& options) {
    CLI::App* chart = parent.add_subcommand("chart", "Check, print or encode chart files");
    // Exactly one subcommand must follow, which is why the three can share one set of values
    // without overwriting each other.
    chart->require_subcommand(1);
    // The parser keeps references into this record and fills it during parsing, after this
    // function has returned. Shared ownership by the returned function keeps it alive until then
    // and through the run.
    auto values = std::make_shared<ChartOptions>();
    auto addPlain = [values](CLI::App* command) {
        command->add_flag("--plain", values->plain, "The chart is written with plain digits, not the stored symbols");
    };
    CLI::App* check = chart->add_subcommand("check", "Exit 0 for a readable chart, 1 with the reason otherwise");
    check->add_option("FILE", values->file, "The chart file")->required();
    addPlain(check);
    CLI::App* dump = chart->add_subcommand("dump", "Print the chart as the game reads it, as JSON");
    dump->add_option("FILE", values->file, "The chart file")->required();
    addPlain(dump);
    dump->add_option("--offset-ms", values->offsetMs,
                     "The player's chart offset in ms (truncated to 10 ms steps, clamped to -500..500)");
    dump->add_option("--note-speed", values->noteSpeed,
                     "The player's note speed (clamped to 1.0..1.5; a value that is not finite reads as 1.0)");
    dump->add_flag("--highlight", values->highlight, "Mark notes that share their hit millisecond");
    CLI::App* encode = chart->add_subcommand("encode", "Print the stored form of a chart written with plain digits");
    encode->add_option("FILE", values->file, "The chart file")->required();

    // The game options are held by reference, so the run sees what they contain at that moment;
    // the caller's object must outlive this function object.
    return std::function<int()>([&options, values, check, dump, encode]() -> int {
        try {
            // Encoding comes before the engine start because it needs none of the settings. Check
            // and dump may meet an enciphered chart, so they start the engine first.
            if (encode->parsed()) {
                return Encode(*values);
            }
            PrepareSettings(options);
            if (check->parsed()) {
                return Check(*values);
            }
            if (dump->parsed()) {
                return DumpCommand(*values);
            }
        } catch (const std::exception& e) {
            // Caught here and not left to RunSelected, which knows just the name "chart" and could
            // not say which subcommand failed.
            const char* command = encode->parsed() ? "encode" : (check->parsed() ? "check" : "dump");
            std::fprintf(stderr, "orvane chart %s: %s\n", command, e.what());
            return 1;
        }
        // Reached only if none of the three was parsed, which require_subcommand(1) rules out.
        return 2;
    });
}

} // namespace ORVANE::App
