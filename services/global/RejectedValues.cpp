/*
 * Saves text that could not be read to a file in the persistent data folder and words the outcome
 * for a log message.
 */
#include "services/global/RejectedValues.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/device/Application.h"
#include "services/utils/tools/StringEncryptor.h"

namespace ORVANE::Global {

std::string RejectedValues::KeepAside(std::string_view prefix, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path dir = fs::path(Engine::Application::persistentDataPath());
    fs::create_directories(dir, error);
    // Naming the file by the text's hash means the same text is kept once, however often it is
    // rejected.
    const fs::path file = dir / (std::string(prefix) + "-" + Utils::Tools::StringEncryptor::EncryptMD5(text) + ".txt");
    if (fs::exists(file, error)) {
        return file.string();
    }
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        // Also catches a folder that could not be created, since opening the file then fails.
        if (!out) {
            return "";
        }
    }
    // Renaming after the stream has closed means the final name never holds a half-written text.
    fs::rename(temp, file, error);
    return error ? "" : file.string();
}

std::string RejectedValues::KeepAsideClause(std::string_view prefix, const std::string& text) {
    const std::string kept = KeepAside(prefix, text);
    return kept.empty() ? "no copy could be kept" : "a copy was kept in " + kept;
}

} // namespace ORVANE::Global
