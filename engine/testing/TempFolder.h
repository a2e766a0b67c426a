#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace Engine::Testing {

// A fresh folder under the tests' data root (ORVANE_DATA_DIR_ROOT, else the system's temporary folder), removed with
// everything in it when the object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& name) {
        namespace fs = std::filesystem;
        const char* root = std::getenv("ORVANE_DATA_DIR_ROOT");
        const fs::path base = root != nullptr && *root != '\0' ? fs::path(root) : fs::temp_directory_path();
        fs::create_directories(base);
        std::string pattern = (base / (name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a folder under " + base.string());
        }
        _path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::string str() const { return _path.string(); }

private:
    std::filesystem::path _path;
};

} // namespace Engine::Testing
