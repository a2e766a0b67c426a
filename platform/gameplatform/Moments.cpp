/*
 * Posts a moment to the platform as one JSON request that carries the text and the pictures
 * themselves, encoded as Base64. Init must have run first. Publish checks the number of pictures,
 * then checks, reads and encodes them one after another and hands the finished body to
 * PlatformConnection, so a single bad picture stops the whole moment before anything is sent.
 */
#include "platform/gameplatform/Moments.h"

#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/StaticReset.h"
#include "platform/gameplatform/PlatformConnection.h"
#include "platform/gameplatform/PlatformException.h"

namespace GamePlatform {
namespace {

constexpr std::uintmax_t kMaxPicture = 8 * 1024 * 1024;
constexpr std::size_t kMaxPictures = 9;

struct MomentState {
    bool inited = false;
    std::string clientId;
};

MomentState& State() {
    static MomentState& state = Engine::StaticReset::MakeState<MomentState>("GamePlatform::Moments");
    return state;
}

std::string Base64(const std::string& bytes) {
    // Three bytes, or a last group of 1 or 2, become 4 characters: 5 bytes give 4 * (7 / 3) = 8.
    // EVP_EncodeBlock also writes a closing NUL, which lands on the string's own terminator and is
    // not in the count it returns.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    const int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

} // namespace

void Moments::Init(const std::string& clientId) {
    State().clientId = clientId;
    State().inited = true;
}

bool Moments::IsInited() {
    return State().inited;
}

Engine::Task<> Moments::Publish(std::vector<std::string> imagePaths, std::string text) {
    if (!State().inited) {
        throw PlatformException(0, "the moment feed is not initialised");
    }
    if (imagePaths.size() > kMaxPictures) {
        throw PlatformException(0, "a moment holds at most 9 pictures");
    }
    nlohmann::json images = nlohmann::json::array();
    for (const std::string& path : imagePaths) {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        // A file of exactly 8 MiB still passes. The size is checked first so that an oversized
        // file is not read into memory.
        if (error || size > kMaxPicture) {
            throw PlatformException(0, "a picture is missing or larger than 8 MiB");
        }
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        images.push_back({{"name", std::filesystem::path(path).filename().string()}, {"data", Base64(bytes)}});
    }
    nlohmann::json body = {{"text", text}, {"images", images}};
    co_await PlatformConnection::Request(std::string("POST"), std::string("/moments"), std::move(body));
}

} // namespace GamePlatform
