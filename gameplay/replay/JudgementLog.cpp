/*
 * Pairs two partial sources: the judged event gives a type and an accuracy but no note, while the
 * scene shows which notes have become judged. The event handler queues what it hears, and
 * AfterFrame walks the pending notes in track and note order, giving each newly judged one the
 * next queued entry. The pairing rests on order alone, so AfterFrame must follow each frame.
 */
#include "gameplay/replay/JudgementLog.h"

#include "engine/core/Debug.h"
#include "gameplay/controls/NoteControl.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/managers/JudgementManager.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/ProgressManager.h"

namespace ORVANE::Gameplay::Replay {

JudgementLog::JudgementLog() {
    _handler =
        Managers::JudgementManager::OnNoteJudged().Add([this](Data::NoteType type, Managers::HitAccuracy accuracy) {
            _heard.push_back({type, accuracy});
        });
}

JudgementLog::~JudgementLog() {
    // The handler captures this object, so it must not stay registered after the object is gone.
    Managers::JudgementManager::OnNoteJudged().Remove(_handler);
}

void JudgementLog::AfterFrame() {
    Managers::LevelManager* level = Managers::LevelManager::Instance();
    if (level == nullptr) {
        return;
    }
    // The pending lists are built once, on the first call that finds tracks. Fake notes are left
    // out.
    if (!_started && !level->Tracks.empty()) {
        _started = true;
        _pending.resize(level->Tracks.size());
        for (size_t t = 0; t < level->Tracks.size(); ++t) {
            const auto& notes = level->Tracks[t]->Notes();
            for (size_t i = 0; i < notes.size(); ++i) {
                if (!notes[i]->CurrentData().IsFake()) {
                    _pending[t].push_back(static_cast<int>(i));
                }
            }
        }
    }
    size_t matched = 0;
    const float now = Managers::ProgressManager::NowTime();
    for (size_t t = 0; t < _pending.size() && !_heard.empty(); ++t) {
        const auto& notes = level->Tracks[t]->Notes();
        auto& pending = _pending[t];
        size_t kept = 0;
        // The extra 0.01 s is a margin over the judging range. Stopping at the first note beyond
        // it relies on each track's notes being in order of hit time.
        const float reach = now + Managers::JudgementManager::BlurRange() + 0.01f;
        size_t k = 0;
        for (; k < pending.size(); ++k) {
            const int index = pending[k];
            const Controls::NoteControl& note = *notes[static_cast<size_t>(index)];
            if (note.HitTime > reach) {
                break; // no touch reaches this note (or any later one) yet
            }
            if (note.IsJudged && matched < _heard.size()) {
                const Heard& heard = _heard[matched++];
                if (heard.type != note.CurrentData().Type) {
                    Engine::Debug::LogError("JudgementLog: a judgement does not match its note.");
                }
                _judgements.push_back({static_cast<int>(t), index, note.CurrentData().Type, heard.accuracy, now});
            } else {
                // Notes still open are moved to the front of the same list: {4, 5, 6} with 5
                // judged becomes {4, 6}.
                pending[kept++] = index;
            }
        }
        for (; k < pending.size(); ++k) {
            pending[kept++] = pending[k];
        }
        pending.resize(kept);
    }
    // Entries left unmatched are dropped, so they cannot shift the pairing of the next frame.
    _heard.clear();
}

} // namespace ORVANE::Gameplay::Replay
