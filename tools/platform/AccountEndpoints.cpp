// Logins of a device (a code a person confirms on a page), the signed-in user, cloud saves and their files, and the
// injected faults of --test-controls.
#include <cstdio>
#include <limits>

#include "tools/platform/PlatformStore.h"
#include "tools/platform/ServiceCall.h"
#include "tools/platform/ServiceCrypto.h"

namespace ORVANE::Tools::Platform {
namespace {

using Json = nlohmann::json;

// LoginDevice sends this to the device as "interval", the wait in seconds between two calls of
// LoginToken.
constexpr int kPollSeconds = 1;
// The two codes go out in the body with HTTP status 400, so a device tells cancelled from expired
// by "code" and not by the status.
constexpr int kLoginCancelled = 80003;
constexpr int kLoginExpired = 80004;
// Sizes count bytes, not characters: a Chinese character takes three bytes in UTF-8, so 64 bytes
// hold 21 of them.
constexpr std::size_t kMaxNickname = 64;
constexpr std::size_t kMaxSaveName = 256;
constexpr std::size_t kMaxSummary = 1024;
constexpr std::size_t kMaxFile = 4 * 1024 * 1024;
constexpr int kKeptSaves = 50;

// Eight letters a person can read out and type ("BCDF-GHJK"): 20 consonants, about 34 bits.
std::string NewUserCode() {
    // The "% 20" below must equal the number of letters here; change both together, or some
    // letters are never drawn or the index runs past the last one.
    static constexpr char kLetters[] = "BCDFGHJKLMNPQRSTVWXZ";
    // The loop takes two hex digits for each of the eight letters, so it needs 16 digits.
    const std::string hex = RandomHex(8);
    std::string code;
    for (int i = 0; i < 8; ++i) {
        if (i == 4) {
            code += '-';
        }
        // Two digits make a number from 0 to 255, and its remainder picks the letter: "1b" is 27,
        // 27 % 20 is 7, which gives K.
        code += kLetters[std::stoi(hex.substr(static_cast<std::size_t>(i) * 2, 2), nullptr, 16) % 20];
    }
    return code;
}

// A nickname as a person typed it: outer white space dropped, 1 to 64 bytes, no control characters.
std::string CheckedNickname(std::string nickname) {
    const auto first = nickname.find_first_not_of(" \t\r\n");
    const auto last = nickname.find_last_not_of(" \t\r\n");
    // Text of white space alone finds no first character, and substr would throw on npos, so it
    // becomes empty and is refused below. "  Ann " has first 2 and last 4, which keeps three
    // bytes.
    nickname = first == std::string::npos ? "" : nickname.substr(first, last - first + 1);
    if (nickname.empty() || nickname.size() > kMaxNickname) {
        throw ApiError{400, "a nickname is 1 to 64 bytes"};
    }
    // The bytes are read as unsigned because the bytes of non-ASCII UTF-8 text are 0x80 and up; as
    // signed chars they would be negative and count as below 0x20. Tabs and line breaks inside the
    // name are refused here, since the trim only took the outer ones.
    for (const unsigned char c : nickname) {
        if (c < 0x20 || c == 0x7f) {
            throw ApiError{400, "a nickname holds no control characters"};
        }
    }
    return nickname;
}

// Gives an empty string when the header is missing or does not start with exactly "Bearer ";
// SignedInUser answers both with 401.
std::string BearerToken(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view kBearer = "Bearer ";
    return header.starts_with(kBearer) ? header.substr(kBearer.size()) : "";
}

// Reads a text field of a multipart body, which the HTTP library keeps among the files. A missing
// field is an error, but an empty one passes, so callers that need a value check for it
// themselves.
std::string FormField(const httplib::Request& req, const char* name, std::size_t maxSize) {
    if (!req.has_file(name)) {
        throw ApiError{400, std::string("missing ") + name};
    }
    std::string value = req.get_file_value(name).content;
    if (value.size() > maxSize) {
        throw ApiError{400, std::string(name) + " is longer than " + std::to_string(maxSize) + " bytes"};
    }
    return value;
}

} // namespace

// Finds the user by the hash of the bearer token, since the table holds no plain tokens. The join
// on client_id makes a token count only for the client its user belongs to. The store lock ends
// with this method, so a caller that reads on takes its own lock afterwards.
std::string PlatformService::SignedInUser(Call& call) {
    const std::string token = BearerToken(call.req);
    if (token.empty()) {
        throw ApiError{401, "not signed in"};
    }
    auto lock = _store.Lock();
    Statement user = _store.Prepare("SELECT users.object_id FROM user_tokens JOIN users USING (object_id) "
                                    "WHERE user_tokens.token_hash = ?1 AND users.client_id = ?2");
    user.Bind(1, Sha256Hex(token)).Bind(2, call.clientId);
    if (!user.Step()) {
        throw ApiError{401, "the login is not valid"};
    }
    return user.Text(0);
}

// Finds the user or makes one. The same nickname under another client is another user. It takes no
// lock itself: both callers run it inside a transaction, which keeps the lookup and the insert
// together.
std::string PlatformService::UserOfNickname(const std::string& clientId, const std::string& nickname) {
    Statement known = _store.Prepare("SELECT object_id FROM users WHERE client_id = ?1 AND nickname = ?2");
    known.Bind(1, clientId).Bind(2, nickname);
    if (known.Step()) {
        return known.Text(0);
    }
    const std::string objectId = RandomHex(12);
    _store.Prepare("INSERT INTO users (object_id, client_id, nickname, created_at) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, objectId)
        .Bind(2, clientId)
        .Bind(3, nickname)
        .Bind(4, NowSeconds())
        .Run();
    return objectId;
}

// A new device login: {device_code, user_code, verification_url, interval, expires_in}. With --auto-approve it is
// approved at once.
void PlatformService::LoginDevice(Call& call) {
    // The plain device code exists only here and in the reply; the table gets its hash, and
    // LoginToken hashes what it is sent to find the row.
    const std::string deviceCode = RandomHex(32);
    std::string userCode;
    _store.Transaction([&] {
        const std::int64_t now = NowSeconds();
        // Each new login clears the old ones, approved but never collected ones too. A row whose
        // expires_at is the current second stays, as in the checks of the other login methods.
        _store.Prepare("DELETE FROM login_requests WHERE expires_at < ?1").Bind(1, now).Run();
        std::string user;
        if (!_options.autoApprove.empty()) {
            user = UserOfNickname(call.clientId, CheckedNickname(_options.autoApprove));
        }
        // Draws again until no row holds the code. LoginPage and LoginChoice find a request by its
        // user code alone, so two rows must not share one.
        for (;;) {
            userCode = NewUserCode();
            Statement taken = _store.Prepare("SELECT 1 FROM login_requests WHERE user_code = ?1");
            taken.Bind(1, userCode);
            if (!taken.Step()) {
                break;
            }
        }
        Statement insert = _store.Prepare("INSERT INTO login_requests (device_code_hash, user_code, client_id, state, "
                                          "object_id, expires_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        insert.Bind(1, Sha256Hex(deviceCode)).Bind(2, userCode).Bind(3, call.clientId);
        insert.Bind(4, user.empty() ? "pending" : "approved").Bind(6, now + _options.loginSeconds);
        // A pending request has no user yet; LoginChoice fills object_id in when a person
        // approves.
        if (user.empty()) {
            insert.BindNull(5);
        } else {
            insert.Bind(5, user);
        }
        insert.Run();
    });
    call.Reply(Json{{"device_code", deviceCode},
                    {"user_code", userCode},
                    {"verification_url", _baseUrl + "/login/verify?user_code=" + userCode},
                    {"interval", kPollSeconds},
                    {"expires_in", _options.loginSeconds}});
}

// Asked with the device code: {"status": "pending"} until a person chose; approved gives the login token (once) and
// the user; cancelled (80003) and expired (80004) end the request.
void PlatformService::LoginToken(Call& call) {
    const std::string deviceCode = Text(call.Body(), "device_code", 128);
    // Reading the state, deleting the request and storing the token form one transaction, so that
    // one approval yields one token.
    const Json reply = _store.Transaction([&]() -> Json {
        Statement request = _store.Prepare("SELECT state, object_id, expires_at FROM login_requests "
                                           "WHERE device_code_hash = ?1 AND client_id = ?2");
        request.Bind(1, Sha256Hex(deviceCode)).Bind(2, call.clientId);
        if (!request.Step()) {
            throw ApiError{404, "no such login"};
        }
        const std::string state = request.Text(0);
        const std::string objectId = request.Text(1);
        const bool expired = request.Int(2) < NowSeconds();
        // Expiry matters only while nobody has chosen: a login approved in time still gives its
        // token when the device asks a little late, as long as LoginDevice has not cleared the
        // row.
        if (state == "pending" && !expired) {
            return Json{{"status", "pending"}};
        }
        // Every answer from here on is final, so the request goes first; asking again with the
        // same device code gets 404.
        _store.Prepare("DELETE FROM login_requests WHERE device_code_hash = ?1").Bind(1, Sha256Hex(deviceCode)).Run();
        // The endings are returned and not thrown, so the transaction finishes normally with the
        // delete above in it.
        if (state == "cancelled") {
            return Json{{"code", kLoginCancelled}, {"error", "the player cancelled the login"}};
        }
        // Only a pending request past its time gets here, as live pending ones and cancelled ones
        // have already returned.
        if (state != "approved") {
            return Json{{"code", kLoginExpired}, {"error", "the login code expired"}};
        }
        // As with the device code, the plain token is only in this reply and the table keeps its
        // hash.
        const std::string token = RandomHex(32);
        _store.Prepare("INSERT INTO user_tokens (token_hash, object_id, created_at) VALUES (?1, ?2, ?3)")
            .Bind(1, Sha256Hex(token))
            .Bind(2, objectId)
            .Bind(3, NowSeconds())
            .Run();
        Statement user = _store.Prepare("SELECT nickname FROM users WHERE object_id = ?1");
        user.Bind(1, objectId);
        user.Step();
        return Json{
            {"status", "approved"}, {"token", token}, {"user", {{"objectId", objectId}, {"nickname", user.Text(0)}}}};
    });
    // Only the cancelled and expired replies hold "code", so they get 400; pending and approved
    // get 200.
    call.Reply(reply, reply.contains("code") ? 400 : 200);
}

// Shows the form only for a request that is pending and in time. LoginChoice repeats the same
// test, because the request can expire or be answered while the page is open.
void PlatformService::LoginPage(Call& call) {
    const std::string userCode = call.req.get_param_value("user_code");
    auto lock = _store.Lock();
    Statement request =
        _store.Prepare("SELECT 1 FROM login_requests WHERE user_code = ?1 AND state = 'pending' AND expires_at >= ?2");
    request.Bind(1, userCode).Bind(2, NowSeconds());
    // A code from NewUserCode has 9 characters, so anything over 16 is turned away without running
    // the query.
    if (userCode.size() > 16 || !request.Step()) {
        call.Page(PageOf("Sign in", "<p>This login code is over or unknown. Start the login again in the game.</p>"));
        return;
    }
    // The form names no action, so the browser posts it back to the address of this page, with the
    // code in the hidden field.
    call.Page(
        PageOf("Sign in", "<p>The game asks to sign in with the code <b>" + HtmlEscape(userCode) +
                              "</b>.</p><form method=\"post\"><input type=\"hidden\" name=\"user_code\" value=\"" +
                              HtmlEscape(userCode) +
                              "\"><label>Nickname <input name=\"nickname\" maxlength=\"64\"></label> "
                              "<button name=\"choice\" value=\"approve\">Sign in</button> "
                              "<button name=\"choice\" value=\"cancel\">Cancel</button></form>"));
}

// A person's answer on the page: approve as the user of a nickname, or cancel.
void PlatformService::LoginChoice(Call& call) {
    const std::string userCode = call.req.get_param_value("user_code");
    const std::string choice = call.req.get_param_value("choice");
    if (choice != "approve" && choice != "cancel") {
        throw ApiError{400, "choose approve or cancel"};
    }
    // The nickname is checked only for an approval, so Cancel works with the field left empty, and
    // a bad nickname leaves the request pending for another try.
    const std::string nickname = choice == "approve" ? CheckedNickname(call.req.get_param_value("nickname")) : "";
    _store.Transaction([&] {
        // The first answer wins: once the state is no longer pending, a second click or a second
        // tab gets 404.
        Statement request = _store.Prepare("SELECT client_id FROM login_requests WHERE user_code = ?1 AND "
                                           "state = 'pending' AND expires_at >= ?2");
        request.Bind(1, userCode).Bind(2, NowSeconds());
        if (!request.Step()) {
            throw ApiError{404, "this login code is over or unknown"};
        }
        // The client comes from the request's row, so the user is made under the game that asked
        // for the login; LoginToken and SignedInUser both match on that client.
        const std::string clientId = request.Text(0);
        Statement update = _store.Prepare("UPDATE login_requests SET state = ?2, object_id = ?3 WHERE user_code = ?1");
        update.Bind(1, userCode);
        if (choice == "approve") {
            update.Bind(2, "approved").Bind(3, UserOfNickname(clientId, nickname));
        } else {
            update.Bind(2, "cancelled").BindNull(3);
        }
        update.Run();
    });
    call.Page(PageOf("Sign in", choice == "approve" ? "<p>Signed in. You can go back to the game.</p>"
                                                    : "<p>The login was cancelled.</p>"));
}

void PlatformService::UsersMe(Call& call) {
    const std::string objectId = SignedInUser(call);
    // SignedInUser has released its lock by now, so the two locks follow each other and do not
    // nest.
    auto lock = _store.Lock();
    Statement user = _store.Prepare("SELECT nickname FROM users WHERE object_id = ?1");
    user.Bind(1, objectId);
    user.Step();
    call.Reply(Json{{"objectId", objectId}, {"nickname", user.Text(0)}});
}

void PlatformService::Logout(Call& call) {
    // Called only for its 401 on a missing or unknown token; the user id is not needed. The delete
    // below removes just the token that was sent, so logins on other devices stay.
    SignedInUser(call);
    auto lock = _store.Lock();
    _store.Prepare("DELETE FROM user_tokens WHERE token_hash = ?1").Bind(1, Sha256Hex(BearerToken(call.req))).Run();
    call.Reply(Json{{"code", 0}});
}

// The signed-in user's saves in the order they came: {"results": [{objectId, name, summary, modifiedAt (ms),
// "gameFile": {name, url}}]}.
void PlatformService::GetGameSaves(Call& call) {
    const std::string objectId = SignedInUser(call);
    Json results = Json::array();
    auto lock = _store.Lock();
    // The LEFT JOIN keeps a save in the list even when it has no file row; an inner join would
    // hide it.
    Statement saves = _store.Prepare("SELECT saves.object_id, saves.name, summary, modified_at, file_id, files.name "
                                     "FROM saves LEFT JOIN files ON files.object_id = saves.file_id "
                                     "WHERE user_id = ?1 ORDER BY saves.rowid");
    saves.Bind(1, objectId);
    while (saves.Step()) {
        Json record = {{"objectId", saves.Text(0)},
                       {"name", saves.Text(1)},
                       {"summary", saves.Text(2)},
                       {"modifiedAt", saves.Int(3)}};
        // A save without a file id gets a null "gameFile"; otherwise the url carries the id that
        // GetFile looks up.
        record["gameFile"] = saves.IsNull(4)
                                 ? Json(nullptr)
                                 : Json{{"name", saves.Text(5)}, {"url", _baseUrl + "/files/" + saves.Text(4)}};
        results.push_back(std::move(record));
    }
    call.Reply(Json{{"results", results}});
}

// A new save of the signed-in user (multipart: name, summary, modifiedAt in ms, the file "gameFile" of at most
// 4 MiB). Each user keeps the newest 50.
void PlatformService::PostGameSave(Call& call) {
    // All checks run before the transaction, so a refused save writes nothing.
    const std::string objectId = SignedInUser(call);
    if (!call.req.is_multipart_form_data()) {
        throw ApiError{400, "a save is sent as multipart/form-data"};
    }
    const std::string name = FormField(call.req, "name", kMaxSaveName);
    const std::string summary = FormField(call.req, "summary", kMaxSummary);
    // 20 bytes are just enough for the longest 64-bit number, -9223372036854775808.
    const std::string modified = FormField(call.req, "modifiedAt", 20);
    // The character test is needed because stoll skips leading spaces and stops at the first
    // letter: it would read "12ab" as 12.
    if (name.empty() || modified.empty() || modified.find_first_not_of("-0123456789") != std::string::npos) {
        throw ApiError{400, "a save has a name and a modified time in ms"};
    }
    std::int64_t modifiedAt = 0;
    // stoll throws for a lone "-" and for a number beyond 64 bits, such as 9223372036854775808;
    // both become a 400 here.
    try {
        modifiedAt = std::stoll(modified);
    } catch (const std::exception&) {
        throw ApiError{400, "the modified time is not a 64-bit number"};
    }
    if (!call.req.has_file("gameFile")) {
        throw ApiError{400, "missing gameFile"};
    }
    const httplib::MultipartFormData file = call.req.get_file_value("gameFile");
    if (file.content.size() > kMaxFile) {
        throw ApiError{413, "a save file holds at most 4 MiB"};
    }
    // A part sent without a file name takes the save's name. That one has passed the length limit
    // already, so the check below can only fail for a name the client gave the file.
    const std::string fileName = file.filename.empty() ? name : file.filename;
    if (fileName.size() > kMaxSaveName) {
        throw ApiError{400, "the file name is longer than 256 bytes"};
    }
    const std::string saveId = RandomHex(12);
    const std::string fileId = RandomHex(16);
    // The file, its save and the trimming belong together: a failure in between must not leave a
    // save without its data.
    _store.Transaction([&] {
        const std::int64_t now = NowSeconds();
        _store.Prepare("INSERT INTO files (object_id, name, data, created_at) VALUES (?1, ?2, ?3, ?4)")
            .Bind(1, fileId)
            .Bind(2, fileName)
            .BindBlob(3, file.content)
            .Bind(4, now)
            .Run();
        _store
            .Prepare("INSERT INTO saves (object_id, user_id, name, summary, modified_at, file_id, created_at) VALUES "
                     "(?1, ?2, ?3, ?4, ?5, ?6, ?7)")
            .Bind(1, saveId)
            .Bind(2, objectId)
            .Bind(3, name)
            .Bind(4, summary)
            .Bind(5, modifiedAt)
            .Bind(6, fileId)
            .Bind(7, now)
            .Run();
        // Older saves beyond the newest 50 go, with their files.
        Statement old = _store.Prepare("SELECT object_id, file_id FROM saves WHERE user_id = ?1 ORDER BY rowid DESC "
                                       "LIMIT -1 OFFSET ?2");
        // SQLite takes OFFSET only after LIMIT, and LIMIT -1 means no limit. With 51 saves after
        // the insert, the newest 50 are skipped and the oldest one is returned.
        old.Bind(1, objectId).Bind(2, std::int64_t{kKeptSaves});
        // The ids are collected first, so that no row is deleted from the table while the query is
        // still stepping through it.
        std::vector<std::pair<std::string, std::string>> gone;
        while (old.Step()) {
            gone.emplace_back(old.Text(0), old.Text(1));
        }
        // Each save gets a file row of its own in this method, so deleting that file takes nothing
        // from another save.
        for (const auto& [save, data] : gone) {
            _store.Prepare("DELETE FROM saves WHERE object_id = ?1").Bind(1, save).Run();
            _store.Prepare("DELETE FROM files WHERE object_id = ?1").Bind(1, data).Run();
        }
    });
    call.Reply(Json{{"objectId", saveId},
                    {"name", name},
                    {"summary", summary},
                    {"modifiedAt", modifiedAt},
                    {"gameFile", {{"name", fileName}, {"url", _baseUrl + "/files/" + fileId}}}});
}

void PlatformService::GetFile(Call& call) {
    auto lock = _store.Lock();
    Statement file = _store.Prepare("SELECT data FROM files WHERE object_id = ?1");
    // The first capture group of the route's pattern, holding the file id from the url in the save
    // replies.
    file.Bind(1, call.req.matches[1].str());
    if (!file.Step()) {
        throw ApiError{404, "no such file"};
    }
    call.res.status = 200;
    call.res.set_content(file.Blob(0), "application/octet-stream");
}

// {"path": prefix, "status": code or "drop", "times": n[, "method": "GET" or "POST"]}: the next n requests under the
// prefix (of that method) fail so.
void PlatformService::PostFault(Call& call) {
    const Json body = call.Body();
    Fault fault;
    fault.prefix = Text(body, "path", 256);
    // A dropped connection is kept as status 0, which no HTTP error uses; TakeFault hands it on to
    // its caller like any other status.
    const auto status = body.find("status");
    if (status != body.end() && status->is_string() && status->get<std::string>() == "drop") {
        fault.status = 0;
    } else if (status != body.end() && status->is_number_integer() && status->get<int>() >= 400 &&
               status->get<int>() <= 599) {
        fault.status = status->get<int>();
    } else {
        throw ApiError{400, "status is an HTTP error status (400 to 599) or \"drop\""};
    }
    fault.method = Text(body, "method", 8, false);
    const auto times = body.find("times");
    // Without "times" the fault strikes once. A value that is not an integer becomes -1, so the
    // range check below refuses it together with 0 and 1001.
    fault.times = times == body.end() ? 1 : (times->is_number_integer() ? times->get<int>() : -1);
    if (fault.prefix.empty() || fault.prefix.front() != '/' || fault.times < 1 || fault.times > 1000) {
        throw ApiError{400, "path starts with / and times is 1 to 1000"};
    }
    // The faults have a mutex of their own and do not touch the store. New ones go to the end, and
    // TakeFault searches from the front, so the oldest matching fault is used up first.
    std::lock_guard lock(_faultMutex);
    _faults.push_back(std::move(fault));
    call.Reply(Json{{"code", 0}});
}

// Gives the status a request must fail with, or nothing if it should run normally. The path that
// takes new faults is exempt, otherwise a fault on "/" would also hit the requests that set
// faults.
std::optional<int> PlatformService::TakeFault(const std::string& method, const std::string& path) {
    if (!_options.testControls || path == "/test/faults") {
        return std::nullopt;
    }
    std::lock_guard lock(_faultMutex);
    for (auto it = _faults.begin(); it != _faults.end(); ++it) {
        if (path.starts_with(it->prefix) && (it->method.empty() || it->method == method)) {
            // The status is copied first because erase invalidates the iterator. A fault with
            // times 2 goes to 1 on the first match and is removed on the second; one request uses
            // up one fault at most.
            const int status = it->status;
            if (--it->times == 0) {
                _faults.erase(it);
            }
            return status;
        }
    }
    return std::nullopt;
}

} // namespace ORVANE::Tools::Platform
