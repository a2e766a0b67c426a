/*
 * Lists, uploads and downloads save files for the signed-in user. Query and Save go through the
 * user's connection and turn each JSON record into a GameSave with SaveOf. Download takes the file
 * URL from such a record and fetches it with a plain web request instead.
 */
#include "platform/gameplatform/CloudSave.h"

#include "engine/net/WebRequest.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "platform/gameplatform/PlatformException.h"

namespace GamePlatform {
namespace {

// Only a record that is not an object fails. A field that is missing or of another type keeps its
// default, so a "modifiedAt" sent as text leaves 0, and a "gameFile" without a string "url" leaves
// the URL empty.
GameSave SaveOf(const nlohmann::json& item) {
    if (!item.is_object()) {
        throw PlatformException(0, "a save record is not an object");
    }
    GameSave save;
    const auto text = [&item](const char* name) {
        const auto it = item.find(name);
        return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    save.objectId = text("objectId");
    save.name = text("name");
    save.summary = text("summary");
    if (const auto modified = item.find("modifiedAt"); modified != item.end() && modified->is_number_integer()) {
        save.modifiedAt = modified->get<std::int64_t>();
    }
    if (const auto file = item.find("gameFile"); file != item.end() && file->is_object()) {
        if (const auto url = file->find("url"); url != file->end() && url->is_string()) {
            save.gameFileUrl = url->get<std::string>();
        }
    }
    return save;
}

} // namespace

Engine::Task<std::vector<GameSave>> CloudSave::Query() {
    const nlohmann::json reply = co_await PlatformConnection::RequestAsUser("GET", "/gamesaves");
    const auto results = reply.find("results");
    if (results == reply.end() || !results->is_array()) {
        throw PlatformException(0, "the save reply holds no records");
    }
    std::vector<GameSave> saves;
    // One malformed record throws and fails the whole query; no partial list is returned.
    for (const nlohmann::json& item : *results) {
        saves.push_back(SaveOf(item));
    }
    co_return saves;
}

Engine::Task<GameSave> CloudSave::Save(std::string name, std::string summary, std::int64_t modified,
                                       std::string fileName, std::string bytes) {
    // Tested before the form is built, so an oversized save is never sent. Exactly 4194304 bytes
    // still pass.
    if (bytes.size() > kMaxFileBytes) {
        throw PlatformException(0, "a save file holds at most 4 MiB");
    }
    // The third member is the file name, which only the file part has; the time travels as decimal
    // text.
    std::vector<PlatformConnection::FormPart> parts = {{"name", std::move(name), ""},
                                                       {"summary", std::move(summary), ""},
                                                       {"modifiedAt", std::to_string(modified), ""},
                                                       {"gameFile", std::move(bytes), std::move(fileName)}};
    co_return SaveOf(co_await PlatformConnection::PostFormAsUser("/gamesaves", std::move(parts)));
}

Engine::Task<std::string> CloudSave::Download(std::string url, std::chrono::milliseconds timeout) {
    // Checked before the request, because the URL comes from the caller and has not passed through
    // PlatformConnection.
    if (!PlatformConnection::IsSecureOrLoopback(url)) {
        throw PlatformException(0, "a save file must come from an https URL or a loopback http URL");
    }
    // The same limit as for uploads, so a file that Save accepted can also be fetched.
    const Engine::WebResponse response =
        co_await Engine::WebRequest::Get(url).SetTimeout(timeout).SetMaxResponseBytes(kMaxFileBytes).Send();
    if (!response.isSuccess()) {
        throw PlatformException(static_cast<int>(response.responseCode), response.error);
    }
    // Built from the byte range, so zero bytes inside the file are kept.
    co_return std::string(response.data.begin(), response.data.end());
}

} // namespace GamePlatform
