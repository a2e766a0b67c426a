#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tasks/Routine.h"

namespace Engine {
class Sprite;
}
namespace Engine::UI {
class Image;
class RawImage;
} // namespace Engine::UI

namespace ORVANE::GameUI::Global::Components {

// Plays pictures on an image (sprites) or a raw image (textures) as a frame animation: forward or backward, once or
// looping (Normal repeats the direction, PlayBack repeats backward, PingPong turns round), at frameRate frames per
// second of real or game time. A frame rate of 0 holds the start frame.
class ImageFrameQueue : public Engine::Behaviour {
public:
    enum class LoopType { Normal = 0, PlayBack = 1, PingPong = 2 };

    bool usingRawImage = false;
    Engine::Ref<Engine::UI::RawImage> rawImage;
    Engine::Ref<Engine::UI::Image> image;
    std::vector<std::shared_ptr<Engine::Object>> rawTextures;
    std::vector<std::shared_ptr<Engine::Sprite>> textures;
    bool playOnAwake = false;
    bool loop = false;
    LoopType loopType = LoopType::Normal;
    bool playBack = false;
    bool customEndFrame = false;
    unsigned int skipFrame = 0;
    unsigned int endFrame = 0;
    unsigned int frameRate = 0;
    bool ignoreTimeScale = true;

    void Play(std::optional<unsigned int> startFrame = std::nullopt);
    void Stop();

    bool LoopTypeIsPlayback() const { return loopType == LoopType::PlayBack; }
    bool LoopFrame() const { return loop; }
    void SetLoopFrame(bool value) { loop = value; }
    bool PlayBack() const { return playBack; }
    void SetPlayBack(bool value) { playBack = value; }
    LoopType LoopingType() const { return loopType; }
    void SetLoopingType(LoopType value) { loopType = value; }
    unsigned int FrameRate() const { return frameRate; }
    void SetFrameRate(unsigned int value);

    // Frames in use: endFrame + 1 with customEndFrame (never more than the pictures), else the pictures.
    unsigned int FrameCount() const;
    bool IsPlaying() const { return static_cast<bool>(_routine); }

protected:
    void Awake() override;

private:
    Engine::Routine _Pass(unsigned int start, unsigned int count);
    Engine::Routine _WaitOneFrame();
    void _ShowFrame(unsigned int index);
    bool _DirectionBackward() const { return playBack || (loop && loopType == LoopType::PlayBack); }

    Engine::RoutineHandle _routine;
    float _waitSeconds = 0.0f;
    bool _playBack = false;
};

} // namespace ORVANE::GameUI::Global::Components
