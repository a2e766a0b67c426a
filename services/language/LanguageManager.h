#pragma once

#include <concepts>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "common/utils/NumberFormat.h"
#include "engine/resources/ResourceRequest.h"
#include "engine/tasks/Task.h"
#include "services/language/LanguageType.h"

namespace Engine {
class Sprite;
}

namespace ORVANE::Language {

// Every text the player sees, looked up by a language key. Keeps the keyword table of the chosen language and the
// English one as the fallback, loaded from the text resources "Languages/Keyword/<abbreviation>": one "key value"
// per line, spaces in values written "#space#" and line breaks "\n". The first line of a key wins. Main thread.
class LanguageManager {
public:
    // The five languages in table order.
    static std::vector<LanguageType> AllLanguages();

    // The stored language ("Lang_Type", default SimChinese). Setting a value that is not one of the five stores
    // English.
    static LanguageType UsingLanguage();
    static void SetUsingLanguage(LanguageType type);

    // The file abbreviation ("zh_cn", "zh_tw", "en", "jp", "kr"); other values raise
    // Engine::ArgumentOutOfRangeException.
    static std::string Abbr(LanguageType type);
    // The member name used in log lines ("English"); the number for a value that is not a member.
    static std::string Name(LanguageType type);

    // Makes `type` (or the stored language) the stored language and loads its table and the English one. A missing
    // file is logged as an error and leaves its table empty.
    static void LoadKeyword(std::optional<LanguageType> type = std::nullopt);
    static bool IsLoaded();

    // The key's text in the current language, else (with an error logged) the English text, else "<UNKNOWN>". With
    // `isForcedToFallback` the English text is taken even when the current language has one. A blank text is
    // returned as it is, with a warning.
    static std::string Translate(const std::string& key, bool isForcedToFallback = false);

    // The key's text with "{0}", "{1}" ... replaced in turn by the arguments' texts. A blank text gives "".
    static std::string TranslateFormat(const std::string& key, const std::vector<std::string>& obj);
    // The same with arguments of any kind: texts as they are, numbers in the invariant culture ("1.5"), booleans as
    // "True" / "False".
    template <class... Args>
    requires(sizeof...(Args) > 0) static std::string TranslateFormat(const std::string& key, const Args&... args) {
        return TranslateFormat(key, std::vector<std::string>{ToText(args)...});
    }

    // The value decoding of the keyword files: "#space#" to a space, then "\n" (backslash, n) to a line break.
    static std::string DecodeSymbolsAndReturn(std::string_view text);
    // The reverse: a space to "#space#", a line break to "\n".
    static std::string EncodeSymbols(std::string_view text);
    // Decodes only "#space#".
    static std::string DecodeSymbols(std::string_view text);

    // The picture "Languages/Images/<key>/<abbreviation>" of the current or a given language, loaded at once; null
    // when it is missing or not a picture.
    static std::shared_ptr<Engine::Sprite> GetImageInResImmediately(const std::string& key);
    static std::shared_ptr<Engine::Sprite> GetImageInResImmediately(const std::string& key, LanguageType lang);
    // The same picture loaded asynchronously: the load request, or a task that awaits it (null when missing or not
    // a picture).
    static Engine::ResourceRequest<Engine::Sprite> GetImageOperationInRes(const std::string& key);
    static Engine::ResourceRequest<Engine::Sprite> GetImageOperationInRes(const std::string& key, LanguageType lang);
    static Engine::Task<std::shared_ptr<Engine::Sprite>> GetImageInRes(std::string key);
    static Engine::Task<std::shared_ptr<Engine::Sprite>> GetImageInRes(std::string key, LanguageType lang);

private:
    template <class T> static std::string ToText(const T& value) {
        if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_same_v<T, char>) {
            return std::string(1, value);
        } else if constexpr (std::is_arithmetic_v<T>) {
            return Tolvex::Common::Utils::NumberFormat::Format(value);
        } else {
            return std::string(value);
        }
    }
};

} // namespace ORVANE::Language
