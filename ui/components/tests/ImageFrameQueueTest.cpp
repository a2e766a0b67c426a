/*
 * Plays queues of numbered pictures frame by frame and compares the sequence seen on the image
 * with the expected one. Build makes the pictures and a queue that wakes fully set up, Run steps
 * frames and notes each change, and Range and Join write the expected sequences in the same form.
 * The tests cover the play modes, the pace in real and scaled time, and the handling of starts
 * past the end and of empty lists. At 20 pictures per second and 60 steps per second a picture
 * lasts three steps, which is where the step counts come from.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/UIDriver.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UINode.h"
#include "ui/components/ImageFrameQueue.h"

using Engine::UI::UINode;
using ORVANE::GameUI::Global::Components::ImageFrameQueue;
using Frames = std::vector<int>;

namespace {

class ImageFrameQueueTest : public Engine::Testing::EngineFixture {
protected:
    // An image with ten pictures at 20 frames per second, set up further by `setup`, then awake.
    void Build(const std::function<void(ImageFrameQueue&)>& setup, int pictures = 10) {
        // Appends to _sprites, so a test that builds more than once has to clear the list first.
        // Each picture has a sprite of its own, which lets Shown tell them apart by pointer
        // although they look alike.
        for (int i = 0; i < pictures; ++i) {
            auto texture = std::make_shared<Engine::Texture2D>(4, 4);
            _sprites.push_back(Engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 100));
        }
        LoadScene("Frames", [this, setup] {
            UINode::Canvas("Canvas")
                .Add(UINode::Image("Anim", {}).Configure([this, setup](Engine::GameObject* object) {
                    // Set up before Awake, as the scene's values are.
                    object->SetActive(false);
                    auto* queue = object->AddComponent<ImageFrameQueue>();
                    queue->image = object->GetComponent<Engine::UI::Image>();
                    queue->textures = _sprites;
                    queue->frameRate = 20;
                    // Runs after the defaults, so a test can override them, and before the object
                    // is activated, so that playOnAwake is already set when the queue wakes.
                    setup(*queue);
                    object->SetActive(true);
                    _queue = queue;
                }))
                .Build(nullptr);
        });
    }
    // The picture shown now (-1 for none).
    int Shown() const {
        const auto& sprite = _queue->image->sprite();
        for (size_t i = 0; i < _sprites.size(); ++i) {
            if (_sprites[i] == sprite) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // The pictures shown over `frames` frames, each change once, with the start.
    Frames Run(int frames) {
        // Starting with the current picture keeps the list from being empty, which the back() call
        // below needs.
        Frames shown{Shown()};
        for (int i = 0; i < frames; ++i) {
            Step();
            if (Shown() != shown.back()) {
                shown.push_back(Shown());
            }
        }
        return shown;
    }
    static Frames Range(int from, int to) {
        Frames frames;
        // Both ends are included and the direction follows from their order: Range(4, 0) gives 4,
        // 3, 2, 1, 0, and equal ends give one entry.
        for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1) {
            frames.push_back(i);
        }
        return frames;
    }
    static Frames Join(std::initializer_list<Frames> parts) {
        Frames all;
        for (const Frames& part : parts) {
            for (int f : part) {
                // Drops a picture repeated at a seam, as Run notes only changes. Range(0, 9)
                // joined with Range(9, 0) has 19 entries with a single 9 at the turn, while a jump
                // from 0 back to 9 is kept.
                if (all.empty() || all.back() != f) {
                    all.push_back(f);
                }
            }
        }
        return all;
    }

    std::vector<std::shared_ptr<Engine::Sprite>> _sprites;
    ImageFrameQueue* _queue = nullptr;
};

} // namespace

TEST_F(ImageFrameQueueTest, TimelinesOfThePlayModes) {
    struct Case {
        const char* name;
        std::function<void(ImageFrameQueue&)> setup;
        // 60 steps last 1 s, twice what ten pictures need, so a single pass must also stay on its
        // last picture. 130 steps cover about 43 pictures, more than the looping cases list.
        int frames;
        Frames expected;
    };
    const Case cases[] = {
        {"ForwardOnce", [](ImageFrameQueue&) {}, 60, Range(0, 9)},
        {"BackwardOnce", [](ImageFrameQueue& q) { q.playBack = true; }, 60, Range(9, 0)},
        {"PingPong",
         [](ImageFrameQueue& q) {
             q.loop = true;
             q.loopType = ImageFrameQueue::LoopType::PingPong;
         },
         // The turning frames are shown at the end of one pass and the start of the next.
         130, Join({Range(0, 9), Range(9, 0), Range(0, 9)})},
        {"LoopPlayBack",
         [](ImageFrameQueue& q) {
             q.loop = true;
             q.loopType = ImageFrameQueue::LoopType::PlayBack;
         },
         130, Join({Range(9, 0), Range(9, 0), {9}})},
        {"CustomEnd",
         [](ImageFrameQueue& q) {
             q.customEndFrame = true;
             q.endFrame = 4;
         },
         60, Range(0, 4)},
        {"CustomEndBackward",
         [](ImageFrameQueue& q) {
             q.customEndFrame = true;
             q.endFrame = 4;
             q.playBack = true;
         },
         60, Range(4, 0)},
        // An end frame past the pictures stops at the last picture.
        {"EndPastThePictures",
         [](ImageFrameQueue& q) {
             q.customEndFrame = true;
             q.endFrame = 20;
         },
         60, Range(0, 9)},
        {"SkipFrames", [](ImageFrameQueue& q) { q.skipFrame = 6; }, 60, Range(6, 9)},
        {"FrameRateZeroHolds", [](ImageFrameQueue& q) { q.frameRate = 0; }, 60, Frames{0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the pictures of the previous case would stay in front and the queue would
        // get twenty instead of ten.
        _sprites.clear();
        Build([&c](ImageFrameQueue& q) {
            c.setup(q);
            q.playOnAwake = true;
        });
        Frames shown = Run(c.frames);
        // The shorter of the two lengths is used because resize would pad a short list with zeros.
        // A loop that stops too early thus stays short and fails the comparison.
        if (_queue->loop) {
            // Looping goes on: compare the passes the case lists.
            shown.resize(std::min(shown.size(), c.expected.size()));
        }
        EXPECT_EQ(shown, c.expected);
    }
}

TEST_F(ImageFrameQueueTest, FramesFollowTheFrameRateInRealTime) {
    Build([](ImageFrameQueue&) {});
    _queue->Play();
    std::vector<double> changes;
    int last = Shown();
    for (int i = 0; i < 60; ++i) {
        Step();
        if (Shown() != last) {
            last = Shown();
            changes.push_back(Engine::Time::realtimeSinceStartup());
        }
    }
    // Ten pictures make nine changes, since the first one is on show before counting starts.
    ASSERT_EQ(changes.size(), 9u);
    for (size_t i = 1; i < changes.size(); ++i) {
        // A picture is due every 1 / 20 = 0.05 s but can change only on a frame, so a gap may be
        // off by one frame of 1 / 60 s. The tiny extra allows for rounding.
        EXPECT_NEAR(changes[i] - changes[i - 1], 0.05, 1.0 / 60 + 1e-6);
    }
    EXPECT_EQ(Shown(), 9);
    EXPECT_FALSE(_queue->IsPlaying());
}

TEST_F(ImageFrameQueueTest, APlayFromPastTheEndLeavesTheRunningPassAlone) {
    Build([](ImageFrameQueue&) {});
    _queue->Play();
    Step(7);
    const int now = Shown();
    // The ten pictures end at index 9, so a start at 12 is refused. The refusal must neither stop
    // nor restart the pass, which moves on by two pictures in the next six steps.
    _queue->Play(12);
    EXPECT_TRUE(_queue->IsPlaying());
    Step(6);
    EXPECT_EQ(Shown(), now + 2);
    _queue->Stop();
    // Long enough for four more pictures, so a pass that had not stopped would show.
    Step(12);
    EXPECT_EQ(Shown(), now + 2);
}

TEST_F(ImageFrameQueueTest, ScaledTimeHoldsAtTimeScaleZero) {
    Build([](ImageFrameQueue& q) { q.ignoreTimeScale = false; });
    // Set before Play, so no scaled time passes and the first picture stays for the whole 0.5 s.
    // The pass then runs in full from picture 0 without another Play.
    Engine::Time::SetTimeScale(0);
    _queue->Play();
    EXPECT_EQ(Run(30), Frames{0});
    Engine::Time::SetTimeScale(1);
    EXPECT_EQ(Run(60), Range(0, 9));
}

TEST_F(ImageFrameQueueTest, NoPicturesShowNothing) {
    Build([](ImageFrameQueue& q) { q.playOnAwake = true; }, 0);
    // With no sprites to match, Shown gives -1 throughout. The queue was told to play on waking,
    // yet it must not report itself as playing.
    EXPECT_EQ(Run(10), Frames{-1});
    EXPECT_FALSE(_queue->IsPlaying());
}
