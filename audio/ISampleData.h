#pragma once

#include <string>

#include "engine/tasks/Task.h"

namespace Tolvex::Audio {

// Where a sound's data comes from, and its loading into the native output.
class ISampleData {
public:
    virtual ~ISampleData() = default;

    virtual std::string AudioUrl() const = 0;
    virtual void SetAudioUrl(std::string url) = 0;
    virtual bool IsValid() const = 0;
    virtual bool IsLoaded() const = 0;
    // Seconds; NaN until loaded.
    virtual double Length() const = 0;
    virtual ::Engine::Task<bool> Load() = 0;
    virtual void Unload() = 0;
};

} // namespace Tolvex::Audio
