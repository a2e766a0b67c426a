#pragma once

#include <memory>

#include "audio/ISampleControl.h"
#include "audio/ISampleData.h"
#include "engine/tasks/Task.h"

namespace Tolvex::Audio {

// The data side of a track of sounds. Declared for tracks to come; no class implements it yet.
class ISampleTrackData {
public:
    virtual ~ISampleTrackData() = default;

    virtual std::shared_ptr<ISampleControl> AddSample(std::shared_ptr<ISampleData> audio, double offset,
                                                      float volume = 100) = 0;
    virtual void RemoveSample(std::shared_ptr<ISampleControl> item) = 0;
    virtual void UpdateSample(std::shared_ptr<ISampleControl> item) = 0;
    virtual bool IsLoaded() const = 0;
    virtual ::Engine::Task<bool> Load() = 0;
    virtual void Unload() = 0;
    virtual void Clear() = 0;
};

} // namespace Tolvex::Audio
