#pragma once

namespace ORVANE::Utils {

// The player's settings a chart reader applies, passed in so that reading depends on nothing but the text and these
// values. They are taken as given: the game fills them from its settings record, which already keeps them in range
// (ChartUtility::ReadOptionsFrom). The defaults read a chart as written: no offset, note speed 1, no highlighting.
struct ChartReadOptions {
    int ChartOffsetMs = 0;           // the player's chart offset; a "!" line or the obsolete start offset subtracts it
    float GlobalNoteSpeed = 1;       // multiplies the speed of every note on a track that does not fix its speed
    bool UsingNoteHighlight = false; // mark notes that share their hit millisecond with another note
};

} // namespace ORVANE::Utils
