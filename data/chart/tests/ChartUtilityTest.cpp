/*
 * Checks the line-based chart format from stored text to finished ChartData: the symbol table,
 * telling formats apart, times and values, player settings and the reasons for rejection. Most
 * tests write charts with plain digits and pass them through ReadPlain, which encodes them before
 * the pure reader sees them. Tests of ChartUtility::ReadChart also cover decryption, the shared
 * player settings and the logged errors. The later tests build a ChartData by hand and call single
 * passes on it: highlighting, speed segments and the cutting of eased events. Encrypted texts
 * depend on the key that the fixture sets before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "data/chart/ChartUtility.h"
#include "data/chart/CustomEasingDataBezier.h"
#include "data/chart/CustomEasingDataMathExp.h"
#include "data/chart/tests/ChartTestSupport.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "services/global/GlobalSettings.h"
#include "services/utils/tools/StringEncryptor.h"

using namespace ORVANE::Data;
using ORVANE::Global::GlobalSettings;
using ORVANE::Utils::ChartReadOptions;
using ORVANE::Utils::ChartUtility;
using ORVANE::Utils::EaseUtility;
using ORVANE::Utils::Tools::StringEncryptor;
using namespace ChartTest;

namespace {

// One track at 120 BPM without offset, with an empty note array and one layer; `body` adds lines.
std::string Chart(const std::string& body) {
    return "#4\n^? 1\n^ 0 120\n:? 1\n: 0 -1 -1 0 -1 0 0\n,? 0 0\n[? 0 1\n]? 0 0 0 0\n" + body;
}

// An event for track 0, layer 0, kind 1, from beat 0 to beat 1. It needs a "]? 0 0 1 n" line
// before it, and the cases repeat it to give fewer or more events than n.
const std::string kEventLine = "] 0 0 1 0 1 0 1 0 0 1 -1\n";

class ChartUtilityTest : public testing::Test {
protected:
    // StringEncryptor takes its key from the configuration, so this must run before a test
    // encrypts a text or lets ReadChart decrypt one.
    void SetUp() override { UseTestKey(); }
};

} // namespace

TEST_F(ChartUtilityTest, KeywordTableDecodesStoredSymbols) {
    // The two strings pair up by position: "$" stands for ".", "_" for "-", ")" for 0 and so on up
    // to "&" for 9. Other characters, multi-byte ones included, must pass through unchanged.
    EXPECT_EQ(ChartUtility::ConvertChartKeyword("$_)(<>{}|/*&"), ".-0123456789");
    EXPECT_EQ(ChartUtility::ConvertChartKeyword("#@!^?:,[]%~= eE\r\n汉"), "#@!^?:,[]%~= eE\r\n汉");
    EXPECT_EQ(ChartUtility::V4, "#{");
    EXPECT_EQ(ChartUtility::ConvertChartKeyword(ChartUtility::V4), "#4");
}

TEST_F(ChartUtilityTest, EncodingIsTheInverseAndRefusesStoredSymbols) {
    const std::string plain = Fixture("basic.v4.txt");
    const std::string stored = ChartUtility::EncodeChartKeyword(plain);
    EXPECT_EQ(stored, Fixture("basic.stored.txt"));
    EXPECT_EQ(ChartUtility::ConvertChartKeyword(stored), plain);
    // A "$" in the plain text would come back from decoding as ".", so the encoder throws instead
    // of storing a text that cannot be restored.
    EXPECT_THROW(ChartUtility::EncodeChartKeyword("#4\n^ 0 1$0\n"), Engine::ArgumentException);
}

TEST_F(ChartUtilityTest, BasicChartHasTheWorkedTimesAndValues) {
    const auto chart = Read(Fixture("basic.stored.txt")).Chart;
    ASSERT_NE(chart, nullptr);
    // The same float division as the expected conversion, so that the times can be compared
    // exactly. 0.12 has no exact float form.
    const float offset = 120 / 1000.0f;
    EXPECT_EQ(chart->Version, 4);
    EXPECT_EQ(chart->Offset, offset);
    EXPECT_EQ(chart->NoteCount, 3); // the chart's own count, the fake note included

    // Tempo (0, 120), (4, 60): the second section starts at 4 x 0.5 s.
    ASSERT_EQ(chart->BpmGroups->size(), 2u);
    EXPECT_EQ((*chart->BpmGroups)[1]->Duration, 2);
    ASSERT_EQ(chart->Tracks->size(), 2u);

    // Track 0: beats 2 (hold of 2 beats), 4 and 6, sorted by hit time; t(b) = seconds - 0.12.
    const TrackData& t0 = *(*chart->Tracks)[0];
    ASSERT_EQ(t0.Notes->size(), 3u);
    const NoteData& hold = *(*t0.Notes)[0];
    EXPECT_EQ(hold.Type, NoteType::Hold);
    EXPECT_EQ(hold.HitTime, 1.0f - offset);
    // Both ends are shifted by the offset before they are subtracted. Rounding may make the result
    // differ from 1.0f in the last bit, so the difference is written out.
    EXPECT_EQ(hold.HoldTime, (2.0f - offset) - (1.0f - offset));
    EXPECT_EQ(hold.PositionXOffset, 0.5f);
    const NoteData& click = *(*t0.Notes)[1];
    EXPECT_EQ(click.Type, NoteType::Click);
    EXPECT_EQ(click.HitTime, 2.0f - offset);
    EXPECT_EQ(click.HoldTime, 0);
    const NoteData& drag = *(*t0.Notes)[2];
    EXPECT_EQ(drag.Type, NoteType::Drag);
    EXPECT_EQ(drag.HitTime, 4.0f - offset); // beat 6: 2 s + 2 beats at 60 BPM
    EXPECT_EQ(drag.LocalSpeed, 2);
    EXPECT_EQ(drag.LocalAlpha, 0.5f);
    EXPECT_TRUE(drag.IsFake());
    EXPECT_FALSE(t0.NoteSpeedFixing);
    EXPECT_EQ(t0.BindingMovementIndex, -1);

    // Track 0's move events, read out of order, are sorted; its speed event becomes three segments.
    const EventLayerData& layer = *(*t0.EventLayers)[0];
    ASSERT_EQ(layer.MoveXEvent->size(), 2u);
    // The text gives this event after its successor, so the checks by index hold only if the array
    // is sorted once read.
    EXPECT_EQ((*layer.MoveXEvent)[0]->StartTime, -offset);
    EXPECT_EQ((*layer.MoveXEvent)[0]->EndTime, 2.0f - offset);
    EXPECT_EQ((*layer.MoveXEvent)[1]->StartTime, 2.0f - offset);
    EXPECT_EQ((*layer.MoveXEvent)[1]->EasingType, EaseUtility::Ease::InQuad);
    EXPECT_EQ((*layer.MoveXEvent)[1]->EndValue, 20);
    ASSERT_EQ(layer.SpeedEvent->size(), 3u);
    const auto& speed = *layer.SpeedEvent;
    EXPECT_EQ(speed[0]->StartTime, -10);
    EXPECT_EQ(speed[0]->EndTime, -offset);
    EXPECT_EQ(speed[0]->StartValue, 1);
    // Distance of the lead-in as the mean of its two speeds times its length: (1 + 1) / 2 x 9.88 s
    // = 9.88. Each segment's Duration is the sum of the distances before it.
    const float lead = (-offset - -10.0f) * (1.0f + 1.0f) * 0.5f;
    EXPECT_EQ(speed[1]->Duration, lead);
    // The event itself adds (1 + 3) / 2 x 2 s = 4, so the closing segment starts at 13.88.
    EXPECT_EQ(speed[2]->Duration, lead + ((2.0f - offset) - -offset) * (1.0f + 3.0f) * 0.5f);
    EXPECT_NEAR(speed[2]->Duration, 13.88f, 1e-5);
    EXPECT_EQ(speed[2]->EndTime, 9999);
    EXPECT_FALSE(layer.AlphaEvent.has_value());

    // Track 1: fixed speed, bound to track 0, its alpha event on custom curve 0; no speed events: one zero segment.
    const TrackData& t1 = *(*chart->Tracks)[1];
    EXPECT_TRUE(t1.NoteSpeedFixing);
    EXPECT_EQ(t1.BindingMovementIndex, 0);
    EXPECT_EQ(t1.BindingEventIndex, 0);
    EXPECT_EQ(t1.BindingEventOffset, 2);
    EXPECT_EQ(t1.BindingJudgementIndex, 0);
    const NoteData& flick = *(*t1.Notes)[0];
    EXPECT_EQ(flick.Type, NoteType::Flick);
    EXPECT_EQ(flick.HitTime, 6.0f - offset);
    EXPECT_EQ(flick.DFlickKey, 7);
    EXPECT_EQ(flick.DFlickNum, 1);
    const EventLayerData& layer1 = *(*t1.EventLayers)[0];
    // This index points into chart->CustomEasings, whose entry 0 is the Bezier curve checked
    // further down.
    EXPECT_EQ((*layer1.AlphaEvent)[0]->CustomEasingIndex, 0);
    ASSERT_EQ(layer1.SpeedEvent->size(), 1u);
    EXPECT_EQ((*layer1.SpeedEvent)[0]->StartTime, -10);
    EXPECT_EQ((*layer1.SpeedEvent)[0]->EndValue, 0);

    // Camera field of view, one Bezier curve, one storyboard with its scale factors.
    ASSERT_EQ(chart->Camera.FOVEvent->size(), 1u);
    EXPECT_EQ((*chart->Camera.FOVEvent)[0]->StartValue, 60);
    EXPECT_EQ((*chart->Camera.FOVEvent)[0]->EndValue, 90);
    EXPECT_FALSE(chart->Camera.MoveXEvent.has_value());
    ASSERT_EQ(chart->CustomEasings.size(), 1u);
    // The curve is stored through a base pointer. The cast gives null for another curve type, and
    // the assertion then ends the test before the pointer is used.
    const auto* bezier = dynamic_cast<const CustomEasingDataBezier*>(chart->CustomEasings[0].get());
    ASSERT_NE(bezier, nullptr);
    EXPECT_NEAR(bezier->Evaluate(0.5f), 0.8024f, 1e-4);
    ASSERT_EQ(chart->Storyboards.size(), 1u);
    EXPECT_EQ(chart->Storyboards[0]->ScaleFactorY, 2);
    EXPECT_EQ(chart->Storyboards[0]->ScaleFactorZ, 3);
    // Storyboard events go through the same tempo map and offset as track events.
    EXPECT_EQ((*chart->Storyboards[0]->AlphaEvent)[0]->EndTime, 2.0f - offset);
}

TEST_F(ChartUtilityTest, PlayerSettingsApplyToTimesAndSpeeds) {
    const auto chart = ReadPlain(Fixture("basic.v4.txt"), {.ChartOffsetMs = 20, .GlobalNoteSpeed = 1.5f});
    ASSERT_NE(chart, nullptr);
    // The chart's 120 ms minus the player's 20 ms. A higher player setting therefore makes the
    // notes come later.
    const float offset = 100 / 1000.0f;
    EXPECT_EQ(chart->Offset, offset);
    const auto& notes = *(*chart->Tracks)[0]->Notes;
    EXPECT_EQ(notes[0]->HitTime, 1.0f - offset);
    EXPECT_EQ(notes[1]->HitTime, 2.0f - offset);
    EXPECT_EQ(notes[1]->LocalSpeed, 1.5f);
    // The note's own speed 2 times the player's 1.5.
    EXPECT_EQ(notes[2]->LocalSpeed, 3);
    EXPECT_EQ((*(*chart->Tracks)[1]->Notes)[0]->LocalSpeed, 1); // the track fixes its speed
}

TEST_F(ChartUtilityTest, SpeedFixingOnlyForOne) {
    // The value goes into field 6 of the track line. "2" is there to show that the field is
    // compared with 1 and not merely tested for being nonzero.
    for (const char* field : {"0", "1", "2"}) {
        const auto chart = ReadPlain("#4\n^? 1\n^ 0 120\n:? 1\n: 0 -1 -1 0 -1 " + std::string(field) +
                                     " 0\n,? 0 0\n[? 0 1\n]? 0 0 0 0\n");
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ((*chart->Tracks)[0]->NoteSpeedFixing, std::string(field) == "1") << field;
    }
}

TEST_F(ChartUtilityTest, TextsAreToldApartByTheirBeginning) {
    const std::string plainV4 = Fixture("basic.v4.txt");
    {
        // Each block has its own capture, so the entries of one block do not count in the next.
        // ExpectLoggedRejection needs exactly two entries.
        Engine::LogCapture log;
        EXPECT_NE(ChartUtility::ReadChart(StringEncryptor::Encrypt(Fixture("basic.stored.txt"))), nullptr);
        EXPECT_NE(ChartUtility::ReadChart(StringEncryptor::Encrypt(Fixture("basic.v3.txt"))), nullptr);
        EXPECT_NE(ChartUtility::ReadChart(Fixture("basic.v3.txt")), nullptr);
        // Blank texts and ciphers of texts in neither format give none, silently.
        EXPECT_EQ(ChartUtility::ReadChart(""), nullptr);
        EXPECT_EQ(ChartUtility::ReadChart(" \r\n"), nullptr);
        EXPECT_EQ(ChartUtility::ReadChart(StringEncryptor::Encrypt("hello")), nullptr);
        EXPECT_EQ(log.Entries().size(), 0u);
    }
    {
        Engine::LogCapture log;
        // Plain digits are neither format, and the text is no cipher.
        ExpectLoggedRejection(ChartUtility::ReadChart(plainV4), log, "Base-64");
    }
    {
        Engine::LogCapture log;
        // An absent text is a failure and gets logged, while the blank texts above give no chart
        // and no log entry.
        ExpectLoggedRejection(ChartUtility::ReadChart(std::nullopt), log, "absent");
    }
    // The pure reader tells a text in neither format from a failure.
    const auto neither = Read(StringEncryptor::Encrypt("hello"));
    EXPECT_EQ(neither.Chart, nullptr);
    // Without a chart, only Failure tells the two outcomes apart: it is empty when the text is in
    // neither format and set when a chart was recognized but rejected.
    EXPECT_FALSE(neither.Failure.has_value());
}

TEST_F(ChartUtilityTest, GameEntryReadsWithThePlayersSettings) {
    // ReadChart takes no options and uses these shared settings, changed here through a reference.
    // It must give the same chart as the pure reader does with equal values passed in.
    auto& settings = GlobalSettings::CurrentSettings();
    settings.SetChartOffsetMs(20);
    settings.SetGlobalNoteSpeed(1.5f);
    settings.UsingNoteHighlight = true;
    const std::string plain = Fixture("basic.v4.txt");
    const auto chart = ChartUtility::ReadChart(ChartUtility::EncodeChartKeyword(plain));
    const auto expected = ReadPlain(plain, {.ChartOffsetMs = 20, .GlobalNoteSpeed = 1.5f, .UsingNoteHighlight = true});
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(chart->Offset, expected->Offset);
    for (std::size_t t = 0; t < chart->Tracks->size(); ++t) {
        const auto& notes = *(*chart->Tracks)[t]->Notes;
        const auto& wanted = *(*expected->Tracks)[t]->Notes;
        ASSERT_EQ(notes.size(), wanted.size());
        for (std::size_t n = 0; n < notes.size(); ++n) {
            EXPECT_EQ(notes[n]->HitTime, wanted[n]->HitTime);
            EXPECT_EQ(notes[n]->LocalSpeed, wanted[n]->LocalSpeed);
            EXPECT_EQ(notes[n]->IsHighlighted, wanted[n]->IsHighlighted);
        }
    }
    // The capture starts only after the successful read, so that just the rejection's two entries
    // are counted.
    Engine::LogCapture log;
    ExpectLoggedRejection(ChartUtility::ReadChart(ChartUtility::EncodeChartKeyword("#4\n^? 1\n^ 0 0\n")), log,
                          "Line 3 \"^ 0 0\": The tempo 0 is not above 0.");
}

TEST_F(ChartUtilityTest, FailuresTellTheirLineAndField) {
    // `line` counts from 1, with 0 for a fault of the whole chart. `field` counts from 1 after the
    // line's keyword, with -1 when no single field is to blame. In the obsolete format the records
    // are counted instead of lines.
    struct Case {
        const char* name;
        std::string text;
        std::size_t line;
        int field;
    };
    const Case cases[] = {
        {"a field that is not a number",
         ChartUtility::EncodeChartKeyword(Chart(",? 0 1\n, 0 0 abc 0 0 0 1 1 0 -1 0 0 0\n")), 10, 3},
        {"a count of the line", ChartUtility::EncodeChartKeyword(Chart(",? 0 -1\n")), 9, -1},
        {"the chart as a whole", ChartUtility::EncodeChartKeyword("#4\n^? 1\n^ 0 120\n"), 0, -1},
        {"an obsolete record's field", "ver,3;tracksCt,1;eventLy,0,1;bpmGp,0,120;noteCk,0,x,1,1,0;", 5, 2},
        {"the obsolete version", "ver,2;", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = Read(c.text);
        EXPECT_EQ(result.Chart, nullptr);
        ASSERT_TRUE(result.Failure.has_value());
        EXPECT_EQ(result.Failure->Line, c.line) << result.Failure->Message;
        EXPECT_EQ(result.Failure->Field, c.field) << result.Failure->Message;
    }
}

TEST_F(ChartUtilityTest, RejectedChartsGiveTheirReason) {
    // The track line for index 0 with -1 in its movement, event and judgement bindings, so it
    // never causes one of the binding failures itself.
    const std::string track = ": 0 -1 -1 0 -1 0 0\n";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // The limit on counts works on their sum. In "counts together beyond the text" the two counts
    // of 4 are each below the 10 lines, and so is their sum of 8, so the arrays declared earlier
    // must take part as well. The binding cases declare zero layers with "[? 0 0", which is enough
    // to pass the check for missing layers.
    const Case cases[] = {
        {"tempo before its count", "#4\n^ 0 120\n", "no tempo array"},
        {"no tempo", "#4\n:? 1\n" + track + ",? 0 0\n[? 0 1\n]? 0 0 0 0\n", "has no tempo"},
        {"tempo of zero", "#4\n^? 1\n^ 0 0\n", "tempo 0 is not above 0"},
        {"negative tempo", "#4\n^? 1\n^ 0 -120\n", "not above 0"},
        {"tempo not a number", "#4\n^? 1\n^ 0 NaN\n", "not above 0"},
        {"beat before the tempo is complete",
         "#4\n^? 2\n^ 0 120\n:? 1\n" + track + ",? 0 1\n, 0 0 1 0 0 0 1 1 0 -1 0 0 0\n^ 4 60\n",
         "before the tempo map is complete"},
        {"version line without a number", Chart("#x\n"), "\"#\" and an integer"},
        {"music line without a field", Chart("!\n"), "field 1 is missing"},
        {"note count line without a field", Chart("@,?\n"), "field 1 is missing"},
        {"note line with 13 fields", Chart(",? 0 1\n, 0 0 0 0 0 0 1 1 0 -1 0 0\n"), "field 13 \"\" is not a number"},
        {"field not a number", Chart(",? 0 1\n, 0 0 abc 0 0 0 1 1 0 -1 0 0 0\n"), "\"abc\" is not a number"},
        {"integer field with a fraction", Chart(",? 0.5 1\n"), "\"0.5\" is not an integer"},
        {"no track count", "#4\n^? 1\n^ 0 120\n", "declares no tracks"},
        {"track index outside", "#4\n^? 1\n^ 0 120\n:? 1\n: 5 -1 -1 0 -1 0 0\n", "track index 5 is outside"},
        {"declared track without its line", "#4\n^? 1\n^ 0 120\n:? 2\n" + track + ",? 0 0\n[? 0 1\n]? 0 0 0 0\n",
         "Track 1 is declared but has no track line"},
        {"notes for a track without its line", "#4\n^? 1\n^ 0 120\n:? 2\n" + track + ",? 1 0\n",
         "track 1 has no \":\" line"},
        {"track without a note array", "#4\n^? 1\n^ 0 120\n:? 1\n" + track + "[? 0 1\n]? 0 0 0 0\n",
         "Track 0 has no note array"},
        {"track without layers", "#4\n^? 1\n^ 0 120\n:? 1\n" + track + ",? 0 0\n", "Track 0 has no event layers"},
        {"declared layer without events", Chart("[? 0 2\n]? 0 0 0 0\n"), "layer 1 is declared but has no events"},
        {"event count before the layer count", "#4\n^? 1\n^ 0 120\n:? 1\n" + track + ",? 0 0\n]? 0 0 0 1\n",
         "no layer array"},
        {"fewer events than declared", Chart("]? 0 0 1 2\n" + kEventLine), "2 declared, 1 given"},
        {"one declared event missing", Chart("]? 0 0 1 1\n"), "1 declared, 0 given"},
        {"more events than declared", Chart("]? 0 0 1 2\n" + kEventLine + kEventLine + kEventLine),
         "more event lines than the 2 declared"},
        {"event of a kind without array", Chart("]? 0 0 12 1\n] 0 0 12 0 1 0 1 0 0 1 -1\n"),
         "no event array of kind 12"},
        {"camera event without its count", Chart("%] 0 0 1 0 1 0 0 1 -1\n"), "no event array of kind 0"},
        {"negative count", Chart(",? 0 -1\n"), "the count -1 is negative"},
        {"count beyond the text", Chart(",? 0 1000000\n"), "more slots than the chart's 9 lines can fill"},
        {"counts together beyond the text", Chart("]? 0 0 1 4\n]? 0 0 2 4\n"), "more slots than"},
        {"curve index beyond the text", Chart("= 100000 0 0 0 1 1\n"), "beyond what the chart's 9 lines can hold"},
        {"negative curve index", Chart("= -1 0 0 0 1 1\n"), "curve index -1 is negative"},
        {"storyboard events before the storyboard", Chart("~? 1\n~]? 0 0 1\n"), "has no \"~ \" line"},
        {"declared storyboard without its line", Chart("~? 1\n"), "Storyboard 0 is declared"},
        {"movement binding to a missing track", "#4\n^? 1\n^ 0 120\n:? 1\n: 0 3 -1 0 -1 0 0\n,? 0 0\n[? 0 0\n",
         "movement binding to track 3, but the chart has 1 tracks"},
        {"event binding to a missing track", "#4\n^? 1\n^ 0 120\n:? 1\n: 0 -1 1 0 -1 0 0\n,? 0 0\n[? 0 0\n",
         "event binding to track 1"},
        {"judgement binding to a missing track", "#4\n^? 1\n^ 0 120\n:? 1\n: 0 -1 -1 0 2 0 0\n,? 0 0\n[? 0 0\n",
         "judgement binding to track 2"},
        {"camera bound to a missing track", Chart("% 1\n"), "The camera has a movement binding to track 1"},
        {"movement cycle",
         "#4\n^? 1\n^ 0 120\n:? 3\n: 0 1 -1 0 -1 0 0\n: 1 2 -1 0 -1 0 0\n: 2 0 -1 0 -1 0 0\n,? 0 0\n,? 1 0\n,? 2 "
         "0\n[? 0 0\n[? 1 0\n[? 2 0\n",
         "movement bindings of the tracks form a cycle"},
        {"judgement bound to itself", "#4\n^? 1\n^ 0 120\n:? 1\n: 0 -1 -1 0 0 0 0\n,? 0 0\n[? 0 0\n",
         "judgement bindings of the tracks form a cycle through track 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is encoded first, yet messages quote fields such as "abc" or "0.5" in their
        // decoded form. `reason` need only occur somewhere in the message.
        ExpectRejected(ReadPlainResult(c.text), c.reason);
    }
}

TEST_F(ChartUtilityTest, NonFiniteValuesAreRejectedInBothFormats) {
    // One note slot is declared and the layers are missing. The bad beat must be refused while its
    // line is read, before the check for missing layers could reject the chart.
    const std::string v4Track = "#4\n^? 1\n^ 0 120\n:? 1\n: 0 -1 -1 0 -1 0 0\n,? 0 1\n";
    // The layer is declared without events, which would also be a reason for rejection. The
    // expected words show that the field is refused first.
    const std::string v3Chart = "ver,3;tracksCt,1;eventLy,0,1;bpmGp,0,120;";
    struct Case {
        const char* name;
        std::string text; // the current format written with plain digits, or the obsolete format
        const char* reason;
    };
    // Minus infinity fails the test for being above 0, so only plus infinity reaches the test for
    // a finite tempo. In "beat beyond the float times" both numbers are finite: at 1e-30 BPM a
    // beat lasts 6e31 s, and 1e10 beats make 6e41 s, above the float maximum of about 3.4e38.
    const Case cases[] = {
        {"tempo of infinity", "#4\n^? 1\n^ 0 Infinity\n", "The tempo Infinity is not a finite number."},
        {"tempo of minus infinity", "#4\n^? 1\n^ 0 -Infinity\n", "The tempo -Infinity is not above 0."},
        {"tempo change at a NaN beat", "#4\n^? 2\n^ 0 120\n^ NaN 60\n", "field 1 \"NaN\" is not a finite beat."},
        {"note at a NaN beat", v4Track + ", 0 0 NaN 0 0 0 1 1 0 -1 0 0 0\n", "field 3 \"NaN\" is not a finite beat."},
        {"hold of infinite beats", v4Track + ", 0 3 1 Infinity 0 0 1 1 0 -1 0 0 0\n",
         "field 4 \"Infinity\" is not a finite beat."},
        {"event from a NaN beat", Chart("]? 0 0 1 1\n] 0 0 1 NaN 1 0 1 0 0 1 -1\n"),
         "field 4 \"NaN\" is not a finite beat."},
        {"camera event to an infinite beat", Chart("%]? 0 1\n%] 0 0 Infinity 0 1 0 0 1 -1\n"),
         "field 3 \"Infinity\" is not a finite beat."},
        {"storyboard event at a NaN beat", Chart("~? 1\n~ 0 1 1 1 -1\n~]? 0 0 1\n~] 0 0 NaN 1 0 1 0 0 1 -1\n"),
         "field 3 \"NaN\" is not a finite beat."},
        {"beat beyond the float times",
         "#4\n^? 1\n^ 0 1e-30\n:? 1\n: 0 -1 -1 0 -1 0 0\n,? 0 1\n, 0 0 1e10 0 0 0 1 1 0 -1 0 0 0\n",
         "the beat 1e+10 lies beyond the times a float can hold."},
        {"obsolete tempo of infinity", "ver,3;bpmGp,0,Infinity;", "The tempo Infinity is not a finite number."},
        {"obsolete offset of NaN", "ver,3;offset,NaN;tracksCt,1;eventLy,0,1;bpmGp,0,120;",
         "field 1 \"NaN\" is not a finite offset."},
        {"obsolete offset of infinity", "ver,3;offset,-Infinity;bpmGp,0,120;",
         "field 1 \"-Infinity\" is not a finite offset."},
        {"obsolete tempo change at a NaN beat", "ver,3;bpmGp,0,120;bpmGp,NaN,60;",
         "field 1 \"NaN\" is not a finite beat."},
        {"obsolete note at a NaN beat", v3Chart + "noteCk,0,NaN,1,1,0;", "field 2 \"NaN\" is not a finite beat."},
        {"obsolete hold of infinite beats", v3Chart + "noteHd,0,2,Infinity,1,1,2;",
         "field 3 \"Infinity\" is not a finite beat."},
        {"obsolete event from a NaN beat", v3Chart + "trackMx,0,0,NaN,4,0,1,0,0,1;",
         "field 3 \"NaN\" is not a finite beat."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Texts of the obsolete format keep their plain digits, and encoding would turn them into
        // symbols. The others need it to be recognized at all.
        const std::string text = c.text.starts_with("ver,") ? c.text : ChartUtility::EncodeChartKeyword(c.text);
        ExpectRejected(Read(text), c.reason);
        // The capture lives for one case only, because the check expects exactly two entries. The
        // pure reader has already run by then, and ReadChart must give the same reason through the
        // log.
        Engine::LogCapture log;
        ExpectLoggedRejection(ChartUtility::ReadChart(text), log, c.reason);
    }
}

TEST_F(ChartUtilityTest, TextsBeyondTheSizeBoundAreRefusedUnread) {
    std::string text = ChartUtility::EncodeChartKeyword("#4\n");
    // One character more than allowed, so the smallest size that is refused. The valid beginning
    // stays in place, so the text is not turned away as being in neither format.
    text.resize(ChartUtility::MaxChartSize + 1, ' ');
    const auto result = Read(text);
    ExpectRejected(result, "a chart may have at most 64 MB");
    EXPECT_EQ(result.Failure->Line, 0u);
}

TEST_F(ChartUtilityTest, BindingsWithoutCyclesAndNegativeIndicesAreAccepted) {
    // Track 0 moves with 1, which moves with 2; judgements chain 2 -> 1 -> 0; -5 is no binding.
    const auto chart =
        ReadPlain("#4\n^? 1\n^ 0 120\n:? 3\n: 0 1 2 0 -1 0 0\n: 1 2 -1 0 0 0 0\n: 2 -5 2 0 1 0 0\n,? 0 0\n,? 1 "
                  "0\n,? 2 0\n[? 0 0\n[? 1 0\n[? 2 0\n% 2\n");
    // The chains end at track 2 for movements and at track 0 for judgements. Both directions occur
    // at once, so the two kinds of binding must be followed separately.
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ((*chart->Tracks)[2]->BindingEventIndex, 2); // an event binding to itself is not followed
    EXPECT_EQ(chart->Camera.BindingMovementIndex, 2);
}

TEST_F(ChartUtilityTest, UnknownLinesAreIgnored) {
    // The three count lines with 15, 9 and 14 name kinds that do not exist. They must be skipped
    // together with their counts, or the chart would fail for declared events that never come. An
    // event line of such a kind is rejected, as the case with kind 12 shows.
    const auto chart = ReadPlain(Chart("[\n~x\nzzz\n\n]? 0 0 15 3\n%]? 9 2\n~? 1\n~ 0 1 1 1 7\n~]? 0 14 2\n"));
    ASSERT_NE(chart, nullptr);
    const EventLayerData& layer = *(*(*chart->Tracks)[0]->EventLayers)[0];
    // Kind 0 was declared with a count of 0, which gives an empty array. The next kind was never
    // declared, so its array stays absent.
    EXPECT_TRUE(layer.MoveXEvent->empty());
    EXPECT_FALSE(layer.MoveYEvent.has_value());
    EXPECT_EQ(chart->Storyboards[0]->BindingMovementIndex, 7); // storyboards bound outside the tracks are not checked
}

TEST_F(ChartUtilityTest, LinesAreCutIntoTheirFixedFields) {
    // A note line with 15 fields reads the first 14; field 7 of a track line is not read.
    const auto chart = ReadPlain("#4\n^? 1\n^ 0 120\n:? 1\n: 0 -1 -1 0 -1 0 junk\n,? 0 1\n"
                                 ", 0 0 2 0 0 0 1 1 0 -1 0 0.25 0.75 surplus\n[? 0 1\n]? 0 0 0 0\n");
    ASSERT_NE(chart, nullptr);
    const NoteData& note = *(*(*chart->Tracks)[0]->Notes)[0];
    // Beat 2 at 0.5 s per beat. The chart has no "!" line, so nothing is subtracted.
    EXPECT_EQ(note.HitTime, 1);
    EXPECT_EQ(note.PositionXOffset, 0.25f);
    EXPECT_EQ(note.PositionYOffset, 0.75f);
}

TEST_F(ChartUtilityTest, LineEndsOfEveryKind) {
    std::string text = Chart(",? 0 1\n, 0 0 2 0 0 0 1 1 0 -1 0 0 0\n");
    // A lone "\r" must end a line too. If it did not, the whole chart would be a single line.
    for (const char* end : {"\r\n", "\r"}) {
        std::string converted;
        for (const char c : text) {
            converted += c == '\n' ? std::string(end) : std::string(1, c);
        }
        const auto chart = ReadPlain(converted);
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ((*(*chart->Tracks)[0]->Notes)[0]->HitTime, 1);
    }
}

TEST_F(ChartUtilityTest, CustomCurvesGrowTheirArray) {
    // Curve index 5 and curve type 1, followed by the 128 samples 0.5 to 127.5. Halves are exact
    // in float, so the ends can be compared with EXPECT_EQ.
    std::string sampled = "= 5 1";
    for (int i = 0; i < 128; ++i) {
        sampled += " " + std::to_string(i) + ".5";
    }
    const auto chart = ReadPlain(Chart("=? 2\n= 1 0 0.42 0 0.58 1\n" + sampled + "\n"));
    ASSERT_NE(chart, nullptr);
    // "=? 2" declares two slots, but index 5 needs six. The slots that no line fills stay null, so
    // code that uses a curve must expect that.
    ASSERT_EQ(chart->CustomEasings.size(), 6u);
    EXPECT_EQ(chart->CustomEasings[0], nullptr);
    EXPECT_NE(dynamic_cast<CustomEasingDataBezier*>(chart->CustomEasings[1].get()), nullptr);
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(chart->CustomEasings[static_cast<std::size_t>(i)], nullptr);
    }
    const auto* curve = dynamic_cast<CustomEasingDataMathExp*>(chart->CustomEasings[5].get());
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(curve->CurrentData->size(), 128u);
    EXPECT_EQ(curve->CurrentData->front(), 0.5f);
    EXPECT_EQ(curve->CurrentData->back(), 127.5f);
    // A later "=?" line drops the curves read before.
    const auto dropped = ReadPlain(Chart("= 0 0 0 0 1 1\n=? 1\n"));
    ASSERT_NE(dropped, nullptr);
    ASSERT_EQ(dropped->CustomEasings.size(), 1u);
    EXPECT_EQ(dropped->CustomEasings[0], nullptr);
}

TEST_F(ChartUtilityTest, UndeclaredNoteCountCountsRealNotes) {
    // The ninth field tells the notes apart: 0 is a plain note, 1 a fake one, and 4 another
    // attribute that still counts as real. That makes two real notes out of three.
    const std::string notes = ",? 0 3\n, 0 0 1 0 0 0 1 1 0 -1 0 0 0\n, 0 0 2 0 0 0 1 1 1 -1 0 0 0\n"
                              ", 0 0 3 0 0 0 1 1 4 -1 0 0 0\n";
    struct Case {
        std::string extra;
        int expected;
    };
    // A count of 0 or below is treated like a missing one, and the real notes are counted. A
    // positive count is taken over even if it disagrees, so "3" wins over the two real notes.
    for (const Case& c : {Case{"", 2}, Case{"@,? 0\n", 2}, Case{"@,? -4\n", 2}, Case{"@,? 3\n", 3}}) {
        const auto chart = ReadPlain(Chart(c.extra + notes));
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(chart->NoteCount, c.expected) << c.extra;
    }
}

TEST_F(ChartUtilityTest, MusicOffsetAppliesToLinesAfterIt) {
    const ChartReadOptions options{.ChartOffsetMs = 20};
    // The note before the "!" line is converted with offset 0, the one after with 0.1 s.
    const auto chart =
        ReadPlain(Chart(",? 0 2\n, 0 0 2 0 0 0 1 1 0 -1 0 0 0\n! 120\n, 0 0 4 0 0 0 1 1 0 -1 0 0 0\n"), options);
    // The offset is applied while a line is read, not at the end. With "! 120" and the player's 20
    // ms, beat 4 becomes 2 s - 0.1 s, while the earlier note stays at 1 s. Moving the "!" line
    // therefore changes the times.
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ((*(*chart->Tracks)[0]->Notes)[0]->HitTime, 1);
    EXPECT_EQ((*(*chart->Tracks)[0]->Notes)[1]->HitTime, 2 - 0.1f);
    // Without a "!" line the player's setting is not applied.
    const auto plain = ReadPlain(Chart(",? 0 1\n, 0 0 2 0 0 0 1 1 0 -1 0 0 0\n"), options);
    EXPECT_EQ(plain->Offset, 0);
}

TEST_F(ChartUtilityTest, HighlightMarksNotesSharingAHitMillisecond) {
    ChartData chart;
    // Builds a track with one note per given time and leaves the other fields at their defaults.
    const auto track = [](std::vector<float> times) {
        auto t = std::make_shared<TrackData>();
        std::vector<std::shared_ptr<NoteData>> notes;
        for (float time : times) {
            notes.push_back(std::make_shared<NoteData>());
            notes.back()->HitTime = time;
        }
        t->Notes = std::move(notes);
        return t;
    };
    // Times are grouped by their millisecond, rounded with halves going to the even number, and
    // across all tracks. The infinite time checks that a value with no millisecond neither stops
    // the pass nor gets marked.
    chart.Tracks = std::vector{track({0.0015f, 0.0025f, 0.0035f, 1.0004f}), track({0.9996f, 5, INFINITY, 7})};
    ChartUtility::InitNoteHighlight(chart, {.UsingNoteHighlight = true});
    const auto& a = *(*chart.Tracks)[0]->Notes;
    const auto& b = *(*chart.Tracks)[1]->Notes;
    EXPECT_TRUE(a[0]->IsHighlighted);  // 1.5 rounds to 2
    EXPECT_TRUE(a[1]->IsHighlighted);  // 2.5 rounds to 2
    EXPECT_FALSE(a[2]->IsHighlighted); // 3.5 rounds to 4
    EXPECT_TRUE(a[3]->IsHighlighted);  // 1000, with the other track's 0.9996 s
    EXPECT_TRUE(b[0]->IsHighlighted);
    EXPECT_FALSE(b[1]->IsHighlighted);
    EXPECT_FALSE(b[2]->IsHighlighted);

    // The marks are cleared by hand so that the second call, with the setting off, can be seen to
    // set none. Only the first track is cleared, since only its first note is checked afterwards.
    for (const auto& note : a) {
        note->IsHighlighted = false;
    }
    ChartUtility::InitNoteHighlight(chart, {.UsingNoteHighlight = false});
    EXPECT_FALSE(a[0]->IsHighlighted);
}

TEST_F(ChartUtilityTest, HighlightRunsWhileReading) {
    // The first two notes share beat 2, so both fall on 1000 ms. The third lies at beat 3, which
    // is 1500 ms.
    const auto chart = ReadPlain(Chart(",? 0 3\n, 0 0 2 0 0 0 1 1 0 -1 0 0 0\n, 0 1 2 0 0 0 1 1 1 -1 0 0 0\n"
                                       ", 0 0 3 0 0 0 1 1 0 -1 0 0 0\n"),
                                 {.UsingNoteHighlight = true});
    ASSERT_NE(chart, nullptr);
    const auto& notes = *(*chart->Tracks)[0]->Notes;
    EXPECT_TRUE(notes[0]->IsHighlighted); // fake notes take part
    EXPECT_TRUE(notes[1]->IsHighlighted);
    EXPECT_FALSE(notes[2]->IsHighlighted);
}

namespace {

// Makes an event from its times and values only. The tests for cutting events use it as well and
// set the easing afterwards.
std::shared_ptr<TrackEvent> Speed(float start, float end, float from, float to) {
    auto e = std::make_shared<TrackEvent>();
    e->StartTime = start;
    e->EndTime = end;
    e->StartValue = from;
    e->EndValue = to;
    return e;
}

// The chart shares the event objects with the caller, which lets a test check whether a pass kept
// an event or replaced it. Passing std::nullopt leaves the speed array absent.
ChartData OneLayer(ChartArray<TrackEvent> speed) {
    ChartData chart;
    auto track = std::make_shared<TrackData>();
    auto layer = std::make_shared<EventLayerData>();
    layer->SpeedEvent = std::move(speed);
    track->EventLayers = std::vector{layer};
    chart.Tracks = std::vector{track};
    return chart;
}

const std::vector<std::shared_ptr<TrackEvent>>& SpeedOf(const ChartData& chart) {
    // The optional arrays are dereferenced unchecked, so the speed array must exist. A test that
    // starts without one may call this only after InitSpeedEvents. The reference is valid only as
    // long as `chart` lives.
    return *(*(*chart.Tracks)[0]->EventLayers)[0]->SpeedEvent;
}

} // namespace

TEST_F(ChartUtilityTest, SpeedSegmentsCoverTheTimeAxis) {
    {
        // A layer without speed events gets one segment of speed 0 over the whole range, so that
        // later code finds a segment at any time from -10 s to 9999 s.
        ChartData chart = OneLayer(std::nullopt);
        ChartUtility::InitSpeedEvents(chart);
        ASSERT_EQ(SpeedOf(chart).size(), 1u);
        EXPECT_EQ(SpeedOf(chart)[0]->StartTime, -10);
        EXPECT_EQ(SpeedOf(chart)[0]->EndTime, 9999);
        EXPECT_EQ(SpeedOf(chart)[0]->StartValue, 0);
    }
    {
        // One event becomes three segments. The lead-in holds the event's first speed, 1, for 10 s
        // and covers 10. The event adds (1 + 3) / 2 x 2 = 4, so the closing segment starts at 14
        // and holds the last speed, 3.
        const auto event = Speed(0, 2, 1, 3);
        ChartData chart = OneLayer(std::vector{event});
        ChartUtility::InitSpeedEvents(chart);
        const auto& s = SpeedOf(chart);
        ASSERT_EQ(s.size(), 3u);
        EXPECT_EQ(s[0]->StartTime, -10);
        EXPECT_EQ(s[0]->EndTime, 0);
        EXPECT_EQ(s[0]->EndValue, 1);
        EXPECT_EQ(s[0]->Duration, 0);
        EXPECT_EQ(s[1], event); // the event keeps its identity
        EXPECT_EQ(s[1]->Duration, 10);
        EXPECT_EQ(s[2]->StartTime, 2);
        EXPECT_EQ(s[2]->EndTime, 9999);
        EXPECT_EQ(s[2]->StartValue, 3);
        EXPECT_EQ(s[2]->Duration, 14);
        EXPECT_EQ(s[2]->CustomEasingIndex, -1);
    }
    {
        // The event already starts before -10 s, so only the closing segment is added.
        ChartData chart = OneLayer(std::vector{Speed(-12, -10, 1, 1)});
        ChartUtility::InitSpeedEvents(chart);
        EXPECT_EQ(SpeedOf(chart).size(), 2u); // no lead-in before -10 s
        EXPECT_EQ(SpeedOf(chart)[0]->StartTime, -12);
    }
    {
        // Overlapping events: the gap from 4 back to 2 subtracts from the running sum.
        ChartData chart = OneLayer(std::vector{Speed(2, 6, 1, 1), Speed(0, 4, 1, 1)});
        ChartUtility::InitSpeedEvents(chart);
        const auto& s = SpeedOf(chart);
        // Sorted, the events run from 0 to 4 and from 2 to 6. With the lead-in, the gap segment
        // between them and the closing segment that makes five.
        ASSERT_EQ(s.size(), 5u);
        EXPECT_EQ(s[2]->StartTime, 4);
        EXPECT_EQ(s[2]->EndTime, 2);
        // The lead-in covers 10 and the first event 4. The gap from 4 to 2 has a length of -2 at
        // speed 1, which brings the sum to 12 where the second event starts.
        EXPECT_EQ(s[3]->Duration, 10 + 4 - 2);
    }
    {
        ChartData chart;
        // Missing tracks, and a track without a layer array, throw. Only a missing speed array is
        // filled in.
        EXPECT_THROW(ChartUtility::InitSpeedEvents(chart), Engine::NullReferenceException);
        chart.Tracks = std::vector{std::make_shared<TrackData>()};
        EXPECT_THROW(ChartUtility::InitSpeedEvents(chart), Engine::NullReferenceException);
    }
}

TEST_F(ChartUtilityTest, ConvertToLinearCutsEasedEvents) {
    // Cuts come every 0.02 s, so this event gives pieces up to 0.02, 0.04 and 0.05 s. InQuad
    // squares the progress: 0.4 gives 0.16, 0.8 gives 0.64, and the last piece ends at 1.
    auto eased = Speed(0, 0.05f, 0, 1);
    eased->EasingType = EaseUtility::Ease::InQuad;
    auto shortEased = Speed(1, 1.01f, 0, 1);
    shortEased->EasingType = EaseUtility::Ease::OutQuad;
    shortEased->CustomEasingIndex = 2;
    // It ends before it starts and is left out of the output. The four results are three pieces of
    // `eased` and the short event.
    const auto backwards = Speed(3, 2, 0, 1);
    ChartArray<TrackEvent> input = std::vector{shortEased, backwards, eased};
    const auto output = ChartUtility::ConvertToLinear(input);
    ASSERT_EQ(output->size(), 4u);
    EXPECT_EQ((*input)[0], eased); // sorted in place
    const auto& p = *output;
    EXPECT_EQ(p[0]->StartTime, 0);
    EXPECT_EQ(p[0]->EndTime, 0.02f);
    EXPECT_FLOAT_EQ(p[0]->EndValue, 0.16f);
    EXPECT_EQ(p[1]->StartTime, 0.02f);
    EXPECT_FLOAT_EQ(p[1]->StartValue, 0.16f);
    EXPECT_FLOAT_EQ(p[1]->EndValue, 0.64f);
    EXPECT_EQ(p[2]->EndTime, 0.05f);
    EXPECT_FLOAT_EQ(p[2]->StartValue, 0.64f);
    EXPECT_EQ(p[2]->EndValue, 1);
    EXPECT_EQ(p[2]->EasingType, EaseUtility::Ease::Linear);
    // At 0.01 s it is shorter than one step, so the same object is reused and its easing type is
    // overwritten. The caller's event changes with it.
    EXPECT_EQ(p[3], shortEased); // taken over as one Linear event, custom index kept
    EXPECT_EQ(shortEased->EasingType, EaseUtility::Ease::Linear);
    EXPECT_EQ(shortEased->CustomEasingIndex, 2);

    ChartArray<TrackEvent> absent;
    // An absent array gives an empty one and not an absent one.
    EXPECT_TRUE(ChartUtility::ConvertToLinear(absent)->empty());
    // Far from zero a step of 0.02 s no longer moves a float: the cutting still ends.
    auto far = Speed(1e6f, 1e6f + 1, 0, 1);
    far->EasingType = EaseUtility::Ease::InQuad;
    ChartArray<TrackEvent> farInput = std::vector{far};
    EXPECT_EQ(ChartUtility::ConvertToLinear(farInput)->size(), 1u);
}

TEST_F(ChartUtilityTest, InitLinearEventsConvertsEightKinds) {
    auto eased = Speed(0, 0.05f, 0, 1);
    eased->EasingType = EaseUtility::Ease::InQuad;
    // The same eased event goes into three arrays, so the differing sizes below show which kinds
    // are converted: scale is cut into three pieces, speed and judge scale keep their single
    // event.
    ChartData chart = OneLayer(std::vector{eased});
    auto& layer = *(*(*chart.Tracks)[0]->EventLayers)[0];
    layer.ScaleEvent = std::vector{eased};
    layer.JudgeScaleEvent = std::vector{eased};
    (*chart.Tracks)[0]->EventLayers->push_back(nullptr); // empty layer slots are skipped
    ChartUtility::InitLinearEvents(chart);
    EXPECT_EQ(layer.ScaleEvent->size(), 3u);
    // This array was absent before the call. Converted kinds become empty arrays, as
    // ConvertToLinear returns them.
    EXPECT_TRUE(layer.MoveXEvent->empty());
    EXPECT_EQ(layer.SpeedEvent->size(), 1u);
    EXPECT_EQ(layer.JudgeScaleEvent->size(), 1u);
    ChartData empty;
    EXPECT_THROW(ChartUtility::InitLinearEvents(empty), Engine::NullReferenceException);
}
