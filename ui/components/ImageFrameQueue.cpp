/*
 * Steps through a picture list with a coroutine: Play starts _Pass, which shows a frame, waits in
 * _WaitOneFrame and moves on, while _routine holds the handle that Stop and IsPlaying use. The
 * start frame and count are fixed when Play is called, but the loop settings are read again after
 * each pass. _playBack is the running direction, taken from the settings by Play.
 */
#include "ui/components/ImageFrameQueue.h"

#include <algorithm>

#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

namespace ORVANE::GameUI::Global::Components {

void ImageFrameQueue::SetFrameRate(unsigned int value) {
    frameRate = value;
    // Writing frameRate directly would leave the old wait in place.
    _waitSeconds = frameRate > 0 ? 1.0f / static_cast<float>(frameRate) : 0.0f;
}

unsigned int ImageFrameQueue::FrameCount() const {
    const auto pictures = static_cast<unsigned int>(usingRawImage ? rawTextures.size() : textures.size());
    // An end frame past the pictures would read outside them.
    return customEndFrame ? std::min(endFrame + 1u, pictures) : pictures;
}

void ImageFrameQueue::Awake() {
    SetFrameRate(frameRate);
    _playBack = _DirectionBackward();
    const unsigned int n = FrameCount();
    if (playBack) {
        if (n > 0) {
            _ShowFrame(n - 1);
        }
    } else {
        _ShowFrame(skipFrame);
    }
    if (playOnAwake) {
        Play();
    }
}

void ImageFrameQueue::Play(std::optional<unsigned int> startFrame) {
    const unsigned int s = startFrame.value_or(skipFrame);
    const unsigned int n = FrameCount();
    // Also covers an empty list. Checked before Stop, so a start frame out of range leaves a
    // running animation going.
    if (s >= n) {
        return;
    }
    _playBack = _DirectionBackward();
    Stop();
    _routine = StartRoutine(_Pass(s, n));
}

void ImageFrameQueue::Stop() {
    if (_routine) {
        StopRoutine(std::exchange(_routine, {}));
    }
}

Engine::Routine ImageFrameQueue::_Pass(unsigned int start, unsigned int count) {
    for (;;) {
        if (!_playBack) {
            for (unsigned int i = start; i < count; ++i) {
                _ShowFrame(i);
                co_await _WaitOneFrame();
            }
        } else {
            // The test compares before it lowers i, so the loop body never sees a wrapped index:
            // start 0 and count 3 show 2, 1, 0.
            for (unsigned int i = count; i-- > start;) {
                _ShowFrame(i);
                co_await _WaitOneFrame();
            }
        }
        if (!loop) {
            break;
        }
        if (loopType == LoopType::PingPong) {
            // The turning frame is shown twice: three frames run 0, 1, 2, 2, 1, 0, 0, 1.
            _playBack = !_playBack;
        }
    }
    // A pass that ends by itself clears its handle, so IsPlaying turns false.
    _routine = {};
}

Engine::Routine ImageFrameQueue::_WaitOneFrame() {
    if (frameRate == 0) {
        // No frame rate: the frame shown stays, as a wait without end would keep it.
        co_await Engine::WaitWhile([] { return true; });
    } else if (ignoreTimeScale) {
        co_await Engine::WaitForSecondsRealtime(_waitSeconds);
    } else {
        co_await Engine::WaitForSeconds(_waitSeconds);
    }
}

void ImageFrameQueue::_ShowFrame(unsigned int index) {
    if (usingRawImage) {
        if (rawImage && index < rawTextures.size()) {
            rawImage->SetTexture(rawTextures[index]);
        }
    } else if (image && index < textures.size()) {
        image->SetSprite(textures[index]);
    }
}

} // namespace ORVANE::GameUI::Global::Components
