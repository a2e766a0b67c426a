#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/chart/ChartArray.h"
#include "data/chart/ChartData.h"
#include "data/chart/ChartReadOptions.h"
#include "data/chart/ChartReadResult.h"

namespace ORVANE::Global {
class GlobalSettings;
}

namespace ORVANE::Utils {

// Reads chart texts into ChartData: the current line format (version 4), the obsolete record format, and either of
// them enciphered with the string encryptor. Also the finishing steps every reader runs (sorting, note highlighting,
// speed segments) and a converter of eased events into short linear pieces.
//
// Besides the format's own rules, a chart is refused when what it declares cannot be played: an array with slots no
// data line filled (custom easing curves excepted), a track without notes or layers, no tempo or a tempo of 0 or
// below or infinite, a beat, hold length or obsolete offset that is infinite or NaN, a beat whose time lies beyond
// the float range, a beat read before the tempo map is complete, a note (of either format) on a track that does not
// exist, a binding that names no track or (for movement and judgement) closes a cycle, counts that the text cannot
// hold (the slots declared by all count headers together, and the custom curve array, are bounded by the number of
// lines of the text), or a text over MaxChartSize. A chart without a note-count line or with a count of 0 or below
// counts its notes that are not fake.
class ChartUtility {
public:
    // Line markers of the current format. A marker followed by Length makes a count header.
    static constexpr std::string_view All = "@";
    static constexpr std::string_view Music = "!";
    static constexpr std::string_view Bpm = "^";
    static constexpr std::string_view Length = "?";
    static constexpr std::string_view Track = ":";
    static constexpr std::string_view Note = ",";
    static constexpr std::string_view Layer = "[";
    static constexpr std::string_view Event = "]";
    static constexpr std::string_view Camera = "%";
    static constexpr std::string_view Storyboard = "~";
    static constexpr std::string_view CustomEasing = "=";

    // One entry of the substitution table: the stored symbol and the character it stands for.
    struct KeywordEntry {
        char Symbol;
        char Character;
    };
    // The substitution table of stored current-format charts, applied in this order (decimal point, minus sign,
    // digits 0 to 9). The symbols are part of the stored format: charts written with other symbols do not read.
    // None of them is a marker, a digit, a sign, a letter, a space or a character the table produces.
    static constexpr std::array<KeywordEntry, 12> KeywordTable{{
        {'$', '.'},
        {'_', '-'},
        {')', '0'},
        {'(', '1'},
        {'<', '2'},
        {'>', '3'},
        {'{', '4'},
        {'}', '5'},
        {'|', '6'},
        {'/', '7'},
        {'*', '8'},
        {'&', '9'},
    }};
    // The signature of a stored current-format chart: "#" and the symbol of the digit 4.
    static constexpr std::string_view V4 = "#{";

    // The largest chart text a reader takes; a longer one is refused before anything of it is read.
    static constexpr std::size_t MaxChartSize = 64 * 1024 * 1024;

    // The pure reader: the chart of a text read with `options`, or the first failure's reason. It touches no
    // setting, log or other state and never throws. A text that is neither format as it stands is deciphered and
    // read again; a text that is neither format after that gives neither a chart nor a failure.
    static ChartReadResult Read(std::string_view text, const ChartReadOptions& options);
    // The options of a settings record: its current chart offset, note speed and highlight switch.
    static ChartReadOptions ReadOptionsFrom(const Global::GlobalSettings& settings);

    // The game's entry: Read with the player's current settings. Never throws: a failure logs the error
    // "谱面读取出现错误", then the reason, and gives none. An absent text fails so; a text that is neither format
    // (also after deciphering) gives none without a log line.
    static std::unique_ptr<Data::ChartData> ReadChart(std::optional<std::string_view> input);

    // The stored text with every symbol of the table replaced, pass by pass in table order.
    static std::string ConvertChartKeyword(std::string_view origin);
    // The stored form of a text written with plain digits, decimal points and minus signs. Throws
    // Engine::ArgumentException when the text holds one of the table's symbols, which would not read back.
    static std::string EncodeChartKeyword(std::string_view plain);

    // Reads substituted current-format text; throws on malformed input (the message names the line, and the
    // exception carries it as a ChartTextPosition).
    static std::unique_ptr<Data::ChartData> ReadFormatV4(std::string_view input, const ChartReadOptions& options);

    // With note highlighting on in `options`, marks every note that shares its hit millisecond with another note of
    // any track. Throws Engine::NullReferenceException for absent tracks, notes or unfilled slots.
    static void InitNoteHighlight(Data::ChartData& data, const ChartReadOptions& options);
    // Rebuilds every layer's SpeedEvent into gapless speed segments from -10 s (or the first event) to 9999 s, each
    // with the distance travelled before it in Duration. Throws Engine::NullReferenceException for absent tracks,
    // layers or unfilled slots.
    static void InitSpeedEvents(Data::ChartData& output);

    // Sorts `input` in place and returns its events with eased ones cut into linear pieces of 0.02 s; events that
    // end before they start are dropped, short or linear ones are taken over as Linear.
    static Data::ChartArray<Data::TrackEvent> ConvertToLinear(Data::ChartArray<Data::TrackEvent>& input);
    // ConvertToLinear on the move, rotate, alpha and scale arrays of every layer of every track.
    static void InitLinearEvents(Data::ChartData& data);

    // The reader of the obsolete record format (version 3; versions 1 and 2 are refused).
    class ChartUtilityObsoleted {
    public:
        static std::unique_ptr<Data::ChartData> ReadFormatV3(std::string_view str, const ChartReadOptions& options);
        static void SortEventLayer(Data::ChartArray<Data::EventLayerData>& eventLayers);
        // A non-empty array sorted; for an absent or empty one a new array of one event (0 to 0 s, both values
        // `defaultValue`).
        static Data::ChartArray<Data::TrackEvent> OrderByStartTime(Data::ChartArray<Data::TrackEvent> trackEvent,
                                                                   float defaultValue);
    };
};

} // namespace ORVANE::Utils
