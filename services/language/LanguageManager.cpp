/*
 * Loads keyword tables and pictures for the stored language and turns keys into display text. The
 * language lives in the preferences, while the two tables and the loaded flag live in one shared
 * state. LoadKeyword fills that state, decoding each value as it goes in, and the lookups call it
 * themselves when nothing has been loaded yet. Pictures skip the tables: their path is built from
 * the key and the language abbreviation on each request.
 */
#include "services/language/LanguageManager.h"

#include "data/records/DictionaryList.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"
#include "services/global/OrvPrefs.h"
#include "services/utils/tools/StringHelper.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::Language {
namespace {

using Utils::Tools::StringHelper;

constexpr const char* kLanguageKey = "Lang_Type";
constexpr const char* kFolder = "Languages/Keyword/";
constexpr const char* kUnknown = "<UNKNOWN>";

// A keyword table: the first value added for a key stays.
using KeywordTable = Data::CustomTypes::DictionaryList<std::string, std::string>;

struct LanguageState {
    KeywordTable keywordDict{16};
    KeywordTable keywordDictFallback{16};
    bool isLoaded = false;
};

// The reference is bound on the first call and reused afterwards, so the loader and the lookups
// work on the same tables.
LanguageState& State() {
    static LanguageState& state = Engine::StaticReset::MakeState<LanguageState>("ORVANE::Language::LanguageManager");
    return state;
}

// An enum variable can hold a number that names no member, for example after the cast in
// UsingLanguage, and such a number reaches the final return. A new language needs a case here, or
// SetUsingLanguage stores English in its place.
bool IsMember(LanguageType type) {
    switch (type) {
    case LanguageType::SimChinese:
    case LanguageType::TradChinese:
    case LanguageType::English:
    case LanguageType::Japanese:
    case LanguageType::Korean:
        return true;
    }
    return false;
}

// Splits a text into lines at "\r\n", "\r" and "\n"; an empty line stays a line.
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into the caller's text, which must outlive them.
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            // Skips the second half of a "\r\n" pair, which would otherwise add an empty line. For
            // "a\r\nb" the break at index 1 yields "a", the next line starts at index 3, and the
            // result is "a" and "b".
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    // The last line has no break after it to trigger the push in the loop, so it is added here.
    lines.push_back(text.substr(start));
    return lines;
}

// Values are decoded once while loading, so the lookups can return them without further work.
void Fill(KeywordTable& table, const std::string& text) {
    for (const std::string_view line : Lines(text)) {
        auto fields = StringHelper::FastSplit(line, " ", 2, false);
        table.TryAdd(std::move(fields[0]), LanguageManager::DecodeSymbolsAndReturn(fields[1]));
    }
}

std::shared_ptr<Engine::TextAsset> LoadFile(const std::string& path) {
    auto asset = Engine::Resources::Load<Engine::TextAsset>(path);
    if (!asset) {
        Engine::Debug::LogError("LanguageManager: the language file \"" + path + "\" is missing.");
    }
    return asset;
}

void LogMissing(const std::string& key) {
    Engine::Debug::LogError("Cannot find value of key" + key + " in lang" +
                            LanguageManager::Name(LanguageManager::UsingLanguage()));
}

void LogInvalid(const std::string& key) {
    Engine::Debug::LogWarning("The value of key" + key + " in lang" +
                              LanguageManager::Name(LanguageManager::UsingLanguage()) + " is invalid");
}

} // namespace

std::vector<LanguageType> LanguageManager::AllLanguages() {
    return {LanguageType::SimChinese, LanguageType::TradChinese, LanguageType::English, LanguageType::Japanese,
            LanguageType::Korean};
}

LanguageType LanguageManager::UsingLanguage() {
    // The stored number is cast without a check, so the result can lie outside the five members.
    return static_cast<LanguageType>(Global::OrvPrefs::GetInt(kLanguageKey, 0));
}

// Changes only the preference. The tables keep the previous language's texts until LoadKeyword
// runs, because the lookups reload only when nothing has been loaded.
void LanguageManager::SetUsingLanguage(LanguageType type) {
    if (!IsMember(type)) {
        type = LanguageType::English;
    }
    Global::OrvPrefs::SetInt(kLanguageKey, static_cast<int>(type));
}

// These strings are part of the resource paths of both keyword files and pictures, so changing one
// means renaming the matching resources.
std::string LanguageManager::Abbr(LanguageType type) {
    switch (type) {
    case LanguageType::SimChinese:
        return "zh_cn";
    case LanguageType::TradChinese:
        return "zh_tw";
    case LanguageType::English:
        return "en";
    case LanguageType::Japanese:
        return "jp";
    case LanguageType::Korean:
        return "kr";
    }
    throw Engine::ArgumentOutOfRangeException("Invalid Language Type (Parameter 'type')");
}

std::string LanguageManager::Name(LanguageType type) {
    switch (type) {
    case LanguageType::SimChinese:
        return "SimChinese";
    case LanguageType::TradChinese:
        return "TradChinese";
    case LanguageType::English:
        return "English";
    case LanguageType::Japanese:
        return "Japanese";
    case LanguageType::Korean:
        return "Korean";
    }
    // A number is returned instead of an exception, so writing a log line cannot fail on an
    // unknown language.
    return std::to_string(static_cast<std::int32_t>(type));
}

void LanguageManager::LoadKeyword(std::optional<LanguageType> type) {
    // Storing the language again even when no type is given also replaces an unknown stored number
    // with English, so Abbr receives one of the five members below.
    SetUsingLanguage(type ? *type : UsingLanguage());
    const std::string path = kFolder + Abbr(UsingLanguage());
    const std::string fallbackPath = std::string(kFolder) + "en";
    const auto file = LoadFile(path);
    const auto fallback = LoadFile(fallbackPath);

    auto& state = State();
    // Only the chosen language's table is emptied. The fallback table is filled from the same
    // English path each time, and keys it already holds keep their values.
    state.keywordDict.Clear();
    if (file) {
        Fill(state.keywordDict, file->text());
    }
    if (fallback) {
        Fill(state.keywordDictFallback, fallback->text());
    }

    // Unloading waits until both tables are filled, because with English chosen the two paths are
    // identical and may give the same asset.
    if (file) {
        Engine::Resources::UnloadAsset(file.get());
    }
    if (fallback) {
        Engine::Resources::UnloadAsset(fallback.get());
    }
    // Set even when a file was missing. Otherwise each later lookup would try the load again and
    // log the same errors.
    state.isLoaded = true;
}

bool LanguageManager::IsLoaded() {
    return State().isLoaded;
}

std::string LanguageManager::Translate(const std::string& key, bool isForcedToFallback) {
    if (!State().isLoaded) {
        LoadKeyword();
    }
    const auto& state = State();
    const std::string* text = state.keywordDict.Find(key);
    // A key missing from the current table is logged even if English has it, so gaps in a
    // translation show up in the log.
    if (text == nullptr) {
        LogMissing(key);
        text = state.keywordDictFallback.Find(key);
        if (text == nullptr) {
            return kUnknown;
        }
    } else if (isForcedToFallback) {
        // The current language's text was found but is dropped on request. If English lacks the
        // key, the result is the unknown marker, not the text found first.
        text = state.keywordDictFallback.Find(key);
        if (text == nullptr) {
            return kUnknown;
        }
    }
    if (Utils::Tools::UnicodeText::IsNullOrWhiteSpace(*text)) {
        LogInvalid(key);
    }
    return *text;
}

std::string LanguageManager::TranslateFormat(const std::string& key, const std::vector<std::string>& obj) {
    if (!State().isLoaded) {
        LoadKeyword();
    }
    const auto& state = State();
    const std::string* found = state.keywordDict.Find(key);
    if (found == nullptr) {
        LogMissing(key);
        found = state.keywordDictFallback.Find(key);
        if (found == nullptr) {
            return kUnknown;
        }
    }
    if (Utils::Tools::UnicodeText::IsNullOrWhiteSpace(*found)) {
        LogInvalid(key);
        return "";
    }
    std::string text = *found;
    // Each pass works on the result of the one before: "Lv {0} of {1}" with "3" and "10" becomes
    // "Lv 3 of {1}", then "Lv 3 of 10". A placeholder that is not in the text is logged, and the
    // loop goes on so that the remaining arguments are still inserted.
    for (size_t i = 0; i < obj.size(); ++i) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        if (text.find(placeholder) == std::string::npos) {
            Engine::Debug::LogError("Cannot find symbol index[" + std::to_string(i) + "] of key" + key + " in lang" +
                                    Name(UsingLanguage()));
        }
        text = StringHelper::FastReplace(text, placeholder, obj[i]);
    }
    return text;
}

std::string LanguageManager::DecodeSymbolsAndReturn(std::string_view text) {
    // The first literal is a backslash followed by n, as written in the file; the second is a real
    // line break.
    return StringHelper::FastReplace(DecodeSymbols(text), "\\n", "\n");
}

std::string LanguageManager::EncodeSymbols(std::string_view text) {
    // The result holds no space or line feed, so it fits as the value of one "key value" line. "Go
    // on" becomes "Go#space#on".
    return StringHelper::FastReplace(StringHelper::FastReplace(text, " ", "#space#"), "\n", "\\n");
}

std::string LanguageManager::DecodeSymbols(std::string_view text) {
    return StringHelper::FastReplace(text, "#space#", " ");
}

std::shared_ptr<Engine::Sprite> LanguageManager::GetImageInResImmediately(const std::string& key) {
    return GetImageInResImmediately(key, UsingLanguage());
}

namespace {
// Key "logo" in English gives "Languages/Images/logo/en". A language outside the five makes Abbr
// throw before any load starts.
std::string ImagePath(const std::string& key, LanguageType lang) {
    return "Languages/Images/" + key + "/" + LanguageManager::Abbr(lang);
}
} // namespace

std::shared_ptr<Engine::Sprite> LanguageManager::GetImageInResImmediately(const std::string& key, LanguageType lang) {
    return Engine::Resources::Load<Engine::Sprite>(ImagePath(key, lang));
}

Engine::ResourceRequest<Engine::Sprite> LanguageManager::GetImageOperationInRes(const std::string& key) {
    return GetImageOperationInRes(key, UsingLanguage());
}

Engine::ResourceRequest<Engine::Sprite> LanguageManager::GetImageOperationInRes(const std::string& key,
                                                                                LanguageType lang) {
    return Engine::Resources::LoadAsync<Engine::Sprite>(ImagePath(key, lang));
}

// The key is taken by value so that the coroutine owns its copy while it is suspended. The
// language is read once before the load starts, so a change during the load does not affect the
// picture.
Engine::Task<std::shared_ptr<Engine::Sprite>> LanguageManager::GetImageInRes(std::string key) {
    co_return co_await GetImageOperationInRes(key, UsingLanguage());
}

Engine::Task<std::shared_ptr<Engine::Sprite>> LanguageManager::GetImageInRes(std::string key, LanguageType lang) {
    co_return co_await GetImageOperationInRes(key, lang);
}

} // namespace ORVANE::Language
