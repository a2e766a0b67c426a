#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/ChildProcess.h"
#include "engine/testing/TempFolder.h"

namespace ORVANE::Journeys {

namespace fs = std::filesystem;
using Engine::Testing::ChildProcess;
using Engine::Testing::TempFolder;

// Runs the orvane executable with the arguments and waits for it to end.
inline ChildProcess::Result Orvane(const std::vector<std::string>& arguments, const ChildProcess::Options& options = {},
                                   std::chrono::milliseconds limit = std::chrono::seconds(120)) {
    return ChildProcess::Run(ORVANE_EXECUTABLE, arguments, options, limit);
}

inline void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// The source tree's content with a Config folder of its own (a copy) that a test may change; the rest is linked.
class ContentCopy {
public:
    ContentCopy() : _folder("content") {
        const fs::path source = ORVANE_SOURCE_CONTENT;
        for (const auto& entry : fs::directory_iterator(source)) {
            const fs::path target = _folder.path() / entry.path().filename();
            if (entry.path().filename() == "Config") {
                fs::copy(entry.path(), target, fs::copy_options::recursive);
            } else {
                fs::create_symlink(entry.path(), target);
            }
        }
    }
    const fs::path& path() const { return _folder.path(); }
    std::string str() const { return _folder.str(); }
    fs::path config() const { return _folder.path() / "Config"; }

private:
    TempFolder _folder;
};

} // namespace ORVANE::Journeys
