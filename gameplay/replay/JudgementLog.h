#pragma once

#include <vector>

#include "data/chart/NoteType.h"
#include "gameplay/managers/HitAccuracy.h"

namespace ORVANE::Gameplay::Replay {

// Every final judgement of the level being played, in order, with the note it judged: listens to OnNoteJudged and
// after each frame matches the frame's judgements with the notes that became judged in it (the note step judges
// them track by track, note by note).
class JudgementLog {
public:
    struct Judgement {
        int track = 0;
        int note = 0;
        Data::NoteType type = Data::NoteType::Click;
        Managers::HitAccuracy accuracy = Managers::HitAccuracy::Miss;
        float time = 0;
    };

    JudgementLog();
    ~JudgementLog();
    JudgementLog(const JudgementLog&) = delete;
    JudgementLog& operator=(const JudgementLog&) = delete;

    // Call after every frame of play.
    void AfterFrame();
    const std::vector<Judgement>& Judgements() const { return _judgements; }

private:
    struct Heard {
        Data::NoteType type;
        Managers::HitAccuracy accuracy;
    };
    int _handler = 0;
    std::vector<Heard> _heard;
    std::vector<Judgement> _judgements;
    // Per track, the real notes not judged yet, in order.
    std::vector<std::vector<int>> _pending;
    bool _started = false;
};

} // namespace ORVANE::Gameplay::Replay
