// `orvane chart check|dump|encode FILE`: the game's chart reader for chart authors.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AppCommands.h"
#include "data/chart/ChartData.h"
#include "data/chart/ChartNumber.h"
#include "data/chart/ChartUtility.h"
#include "engine/core/Config.h"
#include "engine/device/Application.h"
#include "engine/resources/Resources.h"
#include "services/global/GlobalSettings.h"

namespace Orvane::App {
namespace {

using ORVANE::Data::ChartArray;
using ORVANE::Data::ChartData;
using ORVANE::Data::TrackEvent;
using ORVANE::Utils::ChartNumber;
using ORVANE::Utils::ChartUtility;

// What a chart subcommand was asked for.
struct ChartOptions {
    std::string file;
    bool plain = false;     // the file is written with plain digits, not the stored symbols
    int offsetMs = 0;       // the player's chart offset setting
    float noteSpeed = 1;    // the player's note speed setting
    bool highlight = false; // the note highlight setting
};

// The file's text as the game's text assets give it: a UTF-8 byte-order mark is not part of it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    return text;
}

// The settings the cipher of enciphered charts needs; the player's preferences are neither read nor written.
void PrepareSettings(const GameOptions& options) {
    Engine::Config::Load(Engine::Resources::FindContentRoot(options.contentDir),
                         Engine::Application::FindDataDir(options.dataDir));
}

// The reader's options for the command's values, kept in range by the settings record's own rules.
ORVANE::Utils::ChartReadOptions ReadOptions(const ChartOptions& chart) {
    ORVANE::Global::GlobalSettings settings;
    settings.SetChartOffsetMs(chart.offsetMs);
    settings.SetGlobalNoteSpeed(chart.noteSpeed);
    settings.UsingNoteHighlight = chart.highlight;
    return ChartUtility::ReadOptionsFrom(settings);
}

// Reads the chart; on failure prints the reader's reason and returns none.
std::unique_ptr<ChartData> Load(const char* command, const ChartOptions& chart) {
    std::string text = ReadFile(chart.file);
    if (chart.plain && !text.starts_with("ver,"))
        text = ChartUtility::EncodeChartKeyword(text);
    auto result = ChartUtility::Read(text, ReadOptions(chart));
    if (result.Chart == nullptr) {
        const std::string reason = result.Failure
                                       ? result.Failure->Message
                                       : "the text is not a chart in either format" +
                                             std::string(chart.plain ? "" : " (use --plain for plain digits)");
        std::fprintf(stderr, "orvane chart %s: %s is not readable:\n  %s\n", command, chart.file.c_str(),
                     reason.c_str());
    }
    return std::move(result.Chart);
}

// A small JSON writer: containers one member per line, records (notes, events, tempo groups) on one line each.
class JsonWriter {
public:
    void Open(char bracket, bool inline_ = false) {
        Separate();
        _out.push_back(bracket);
        _levels.push_back({inline_ || Inline(), true});
    }
    void Close(char bracket) {
        const Level level = _levels.back();
        _levels.pop_back();
        if (!level.first && !level.inline_)
            NewLine();
        _out.push_back(bracket);
    }
    void Key(const char* name) {
        Separate();
        _out.push_back('"');
        _out += name;
        _out += "\": ";
        _afterKey = true;
    }
    void Raw(const std::string& value) {
        Separate();
        _out += value;
    }
    void Int(int value) { Raw(std::to_string(value)); }
    void Bool(bool value) { Raw(value ? "true" : "false"); }
    void Float(float value) {
        const std::string text = ChartNumber::FormatFloat(value);
        // JSON has no NaN or infinities: they are written as strings.
        Raw(std::isfinite(value) ? text : "\"" + text + "\"");
    }
    std::string Text() const { return _out + "\n"; }

private:
    struct Level {
        bool inline_;
        bool first;
    };
    bool Inline() const { return !_levels.empty() && _levels.back().inline_; }
    void NewLine() {
        _out.push_back('\n');
        _out.append(2 * _levels.size(), ' ');
    }
    void Separate() {
        if (_afterKey) {
            _afterKey = false;
            return;
        }
        if (_levels.empty())
            return;
        Level& level = _levels.back();
        if (!level.first)
            _out += level.inline_ ? ", " : ",";
        if (!level.inline_)
            NewLine();
        level.first = false;
    }

    std::string _out;
    std::vector<Level> _levels;
    bool _afterKey = false;
};

void WriteEvent(JsonWriter& json, const TrackEvent& e) {
    json.Open('{', true);
    json.Key("StartTime");
    json.Float(e.StartTime);
    json.Key("EndTime");
    json.Float(e.EndTime);
    json.Key("StartValue");
    json.Float(e.StartValue);
    json.Key("EndValue");
    json.Float(e.EndValue);
    json.Key("EasingType");
    json.Int(static_cast<int>(e.EasingType));
    json.Key("StartRange");
    json.Float(e.StartRange);
    json.Key("EndRange");
    json.Float(e.EndRange);
    json.Key("CustomEasingIndex");
    json.Int(e.CustomEasingIndex);
    json.Key("Duration");
    json.Float(e.Duration);
    json.Close('}');
}

// An array of records: null when absent, null entries for unfilled slots.
template <class T, class Write> void WriteArray(JsonWriter& json, const ChartArray<T>& array, Write write) {
    if (!array) {
        json.Raw("null");
        return;
    }
    json.Open('[');
    for (const auto& item : *array) {
        if (item == nullptr)
            json.Raw("null");
        else
            write(json, *item);
    }
    json.Close(']');
}

template <class Owner>
void WriteEventArrays(JsonWriter& json, const Owner& owner, std::initializer_list<const char*> names,
                      std::initializer_list<const ChartArray<TrackEvent> Owner::*> members) {
    auto name = names.begin();
    for (auto member : members) {
        json.Key(*name++);
        WriteArray(json, owner.*member, WriteEvent);
    }
}

std::string Dump(const ChartData& chart) {
    using namespace ORVANE::Data;
    JsonWriter json;
    json.Open('{');
    json.Key("Version");
    json.Int(chart.Version);
    json.Key("Offset");
    json.Float(chart.Offset);
    json.Key("NoteCount");
    json.Int(chart.NoteCount);
    json.Key("BpmGroups");
    WriteArray(json, chart.BpmGroups, [](JsonWriter& out, const BpmGroup& g) {
        out.Open('{', true);
        out.Key("TargetBpm");
        out.Float(g.TargetBpm);
        out.Key("ChangeBeat");
        out.Float(g.ChangeBeat);
        out.Key("Duration");
        out.Float(g.Duration);
        out.Close('}');
    });
    json.Key("Tracks");
    WriteArray(json, chart.Tracks, [](JsonWriter& out, const TrackData& track) {
        out.Open('{');
        out.Key("Notes");
        WriteArray(out, track.Notes, [](JsonWriter& o, const NoteData& n) {
            o.Open('{', true);
            o.Key("Type");
            o.Int(static_cast<int>(n.Type));
            o.Key("HitTime");
            o.Float(n.HitTime);
            o.Key("HoldTime");
            o.Float(n.HoldTime);
            o.Key("DFlickKey");
            o.Int(n.DFlickKey);
            o.Key("DFlickNum");
            o.Int(n.DFlickNum);
            o.Key("LocalSpeed");
            o.Float(n.LocalSpeed);
            o.Key("LocalAlpha");
            o.Float(n.LocalAlpha);
            o.Key("Attribute");
            o.Int(static_cast<int>(n.Attribute));
            o.Key("PositionXOffset");
            o.Float(n.PositionXOffset);
            o.Key("PositionYOffset");
            o.Float(n.PositionYOffset);
            o.Key("IsHighlighted");
            o.Bool(n.IsHighlighted);
            o.Close('}');
        });
        out.Key("EventLayers");
        WriteArray(out, track.EventLayers, [](JsonWriter& o, const EventLayerData& layer) {
            o.Open('{');
            WriteEventArrays(o, layer,
                             {"MoveXEvent", "MoveYEvent", "MoveZEvent", "RotateXEvent", "RotateYEvent", "RotateZEvent",
                              "AlphaEvent", "ScaleEvent", "SpeedEvent", "GlobalScaleEvent", "JudgeScaleEvent",
                              "JudgeOffsetEvent"},
                             {&EventLayerData::MoveXEvent, &EventLayerData::MoveYEvent, &EventLayerData::MoveZEvent,
                              &EventLayerData::RotateXEvent, &EventLayerData::RotateYEvent,
                              &EventLayerData::RotateZEvent, &EventLayerData::AlphaEvent, &EventLayerData::ScaleEvent,
                              &EventLayerData::SpeedEvent, &EventLayerData::GlobalScaleEvent,
                              &EventLayerData::JudgeScaleEvent, &EventLayerData::JudgeOffsetEvent});
            o.Close('}');
        });
        out.Key("BindingMovementIndex");
        out.Int(track.BindingMovementIndex);
        out.Key("BindingEventIndex");
        out.Int(track.BindingEventIndex);
        out.Key("BindingEventOffset");
        out.Float(track.BindingEventOffset);
        out.Key("BindingJudgementIndex");
        out.Int(track.BindingJudgementIndex);
        out.Key("NoteSpeedFixing");
        out.Bool(track.NoteSpeedFixing);
        out.Close('}');
    });
    json.Key("Camera");
    json.Open('{');
    WriteEventArrays(
        json, chart.Camera,
        {"MoveXEvent", "MoveYEvent", "MoveZEvent", "RotateXEvent", "RotateYEvent", "RotateZEvent", "FOVEvent"},
        {&CameraData::MoveXEvent, &CameraData::MoveYEvent, &CameraData::MoveZEvent, &CameraData::RotateXEvent,
         &CameraData::RotateYEvent, &CameraData::RotateZEvent, &CameraData::FOVEvent});
    json.Key("BindingMovementIndex");
    json.Int(chart.Camera.BindingMovementIndex);
    json.Close('}');
    json.Key("CustomEasings");
    json.Int(static_cast<int>(chart.CustomEasings.size()));
    json.Key("Storyboards");
    json.Open('[');
    for (const auto& storyboard : chart.Storyboards) {
        json.Open('{');
        WriteEventArrays(json, *storyboard,
                         {"MoveXEvent", "MoveYEvent", "MoveZEvent", "RotateXEvent", "RotateYEvent", "RotateZEvent",
                          "ScaleXEvent", "ScaleYEvent", "ScaleZEvent", "ColorREvent", "ColorGEvent", "ColorBEvent",
                          "AlphaEvent", "TextEvent"},
                         {&StoryboardData::MoveXEvent, &StoryboardData::MoveYEvent, &StoryboardData::MoveZEvent,
                          &StoryboardData::RotateXEvent, &StoryboardData::RotateYEvent, &StoryboardData::RotateZEvent,
                          &StoryboardData::ScaleXEvent, &StoryboardData::ScaleYEvent, &StoryboardData::ScaleZEvent,
                          &StoryboardData::ColorREvent, &StoryboardData::ColorGEvent, &StoryboardData::ColorBEvent,
                          &StoryboardData::AlphaEvent, &StoryboardData::TextEvent});
        json.Key("ScaleFactorX");
        json.Float(storyboard->ScaleFactorX);
        json.Key("ScaleFactorY");
        json.Float(storyboard->ScaleFactorY);
        json.Key("ScaleFactorZ");
        json.Float(storyboard->ScaleFactorZ);
        json.Key("BindingMovementIndex");
        json.Int(storyboard->BindingMovementIndex);
        json.Close('}');
    }
    json.Close(']');
    json.Close('}');
    return json.Text();
}

int Check(const ChartOptions& chart) {
    const auto data = Load("check", chart);
    if (data == nullptr)
        return 1;
    int notes = 0;
    for (const auto& track : *data->Tracks)
        notes += static_cast<int>(track->Notes->size());
    std::printf("%s: readable, version %d, %zu tracks, %d notes, note count %d\n", chart.file.c_str(), data->Version,
                data->Tracks->size(), notes, data->NoteCount);
    return 0;
}

int DumpCommand(const ChartOptions& chart) {
    const auto data = Load("dump", chart);
    if (data == nullptr)
        return 1;
    const std::string text = Dump(*data);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int Encode(const ChartOptions& chart) {
    const std::string text = ReadFile(chart.file);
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
    std::fwrite(stored.data(), 1, stored.size(), stdout);
    return 0;
}

const CommandRegistry::Registrar kChart("chart", [](CLI::App& parent, const GameOptions& options) {
    CLI::App* chart = parent.add_subcommand("chart", "Check, print or encode chart files");
    chart->require_subcommand(1);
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
    dump->add_option("--note-speed", values->noteSpeed, "The player's note speed (clamped to 1.0..1.5)");
    dump->add_flag("--highlight", values->highlight, "Mark notes that share their hit millisecond");
    CLI::App* encode = chart->add_subcommand("encode", "Print the stored form of a chart written with plain digits");
    encode->add_option("FILE", values->file, "The chart file")->required();

    return std::function<int()>([&options, values, check, dump, encode]() -> int {
        try {
            if (encode->parsed())
                return Encode(*values);
            PrepareSettings(options);
            if (check->parsed())
                return Check(*values);
            if (dump->parsed())
                return DumpCommand(*values);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "orvane chart: %s\n", e.what());
            return 1;
        }
        return 2;
    });
});

} // namespace
} // namespace Orvane::App
