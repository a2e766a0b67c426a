/*
 * Reads rows of a named table as JSON. Init replaces the connection shared with the other
 * services, and QueryTable sends its request over it. Names are checked first because they go into
 * the path unescaped; each row is then split into its id, its time and the remaining columns.
 */
#include "platform/gameplatform/CloudStorage.h"

#include "engine/core/StaticReset.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "platform/gameplatform/PlatformException.h"

namespace GamePlatform {
namespace {

struct CloudState {
    bool inited = false;
};

CloudState& State() {
    static CloudState& state = Engine::StaticReset::MakeState<CloudState>("GamePlatform::CloudStorage");
    return state;
}

// Besides the length, this keeps characters such as '/', '?', '&' and ',' out of the path, where
// they would change which table or columns are asked for.
bool IsName(const std::string& text) {
    return !text.empty() && text.size() <= 64 &&
           text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_") ==
               std::string::npos;
}

} // namespace

void CloudStorage::Init(const std::string& appId, const std::string& appKey, const std::string& serverUrl) {
    State().inited = true;
    PlatformConnection::Set(serverUrl, appId, appKey);
}

bool CloudStorage::IsInited() {
    return State().inited;
}

Engine::Task<std::vector<TableRow>> CloudStorage::QueryTable(std::string className, std::vector<std::string> keys) {
    if (!State().inited) {
        throw PlatformException(0, "the cloud storage is not initialised");
    }
    if (!IsName(className)) {
        throw PlatformException(0, "a table name is 1 to 64 letters, digits or '_'");
    }
    std::string path = "/classes/" + className;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (!IsName(keys[i])) {
            throw PlatformException(0, "a column name is 1 to 64 letters, digits or '_'");
        }
        // The first column opens the query and later ones are joined by commas: table "Shop" with
        // "id" and "name" gives "/classes/Shop?keys=id,name". Without columns the path has no
        // query at all.
        path += (i == 0 ? "?keys=" : ",") + keys[i];
    }
    const nlohmann::json reply = co_await PlatformConnection::Request(std::string("GET"), path);
    const auto results = reply.find("results");
    if (results == reply.end() || !results->is_array()) {
        throw PlatformException(0, "the table reply holds no rows");
    }
    std::vector<TableRow> rows;
    for (const nlohmann::json& item : *results) {
        // A single row of the wrong kind fails the whole query, so the caller never gets a
        // shortened table.
        if (!item.is_object()) {
            throw PlatformException(0, "a table row is not an object");
        }
        TableRow row;
        if (item.contains("objectId") && item["objectId"].is_string()) {
            row.objectId = item["objectId"].get<std::string>();
        }
        if (item.contains("updatedAt") && item["updatedAt"].is_number_integer()) {
            row.updatedAt = item["updatedAt"].get<std::int64_t>();
        }
        // Made an object explicitly, because a default json value is null; a row without further
        // columns then holds an empty object.
        row.values = nlohmann::json::object();
        for (const auto& [name, value] : item.items()) {
            // Left out by name, whatever their type: an "updatedAt" that is not an integer leaves
            // the field at 0 and does not appear among the values.
            if (name != "objectId" && name != "updatedAt") {
                row.values[name] = value;
            }
        }
        rows.push_back(std::move(row));
    }
    co_return rows;
}

} // namespace GamePlatform
