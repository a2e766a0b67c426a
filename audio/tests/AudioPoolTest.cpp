/*
 * Checks how AudioPool shares, counts, drops and retries clip downloads. The fixture replaces the
 * downloader, so a request either completes at once with a clip sized from a table or waits in a
 * list until the test answers it. Download counts per address then show whether a load was served
 * from the cache. Cache sizes are in samples, that is frames times channels.
 */
#include "audio/AudioPool.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/tests/AudioFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Config.h"
#include "engine/core/Exceptions.h"
#include "engine/net/WebRequestException.h"
#include "engine/tasks/TaskCompletionSource.h"

namespace Tolvex::Audio {
namespace {

using ::Engine::AudioClip;
using ::Engine::AudioClipDownload;
using ::Engine::WebRequestResult;

// A downloader that counts its downloads and answers each when the test says so (or at once with a clip of the
// size given for the address).
class AudioPoolTest : public Testing::AudioFixture {
protected:
    void SetUp() override {
        // The downloader captures this fixture and notes the address and the decoder type of each
        // request before it decides how to answer.
        pool.SetDownloader([this](const std::string& url, ::Engine::AudioType type, std::chrono::milliseconds) {
            ++downloads[url];
            types.push_back(type);
            ::Engine::TaskCompletionSource<AudioClipDownload> answer;
            // An address with an entry in sizes is answered immediately, so a test can make a
            // later attempt succeed by adding the entry between two loads.
            if (auto size = sizes.find(url); size != sizes.end() && !holdAnswers) {
                answer.SetResult(Success(size->second.first, size->second.second));
            } else {
                // The stored copy shares its state with the task returned below: setting a result
                // on pending[i] completes the load that is waiting for it.
                pending.push_back(answer);
            }
            return answer.Task();
        });
    }

    static AudioClipDownload Success(int frames, int channels) {
        AudioClipDownload download;
        download.result = WebRequestResult::Success;
        download.clip = AudioClip::Create("clip", frames, channels, 44100);
        return download;
    }

    std::shared_ptr<AudioClip> Load(const std::string& url, bool isGlobal = false) {
        // Waits for the clip, so the address needs an entry in sizes or a cached clip; otherwise
        // the download would sit in pending with nobody to answer it.
        return Await(pool.LoadAudioClip(url, isGlobal));
    }

    AudioPool pool;
    std::map<std::string, int> downloads;
    std::vector<::Engine::AudioType> types;
    std::map<std::string, std::pair<int, int>> sizes;
    std::vector<::Engine::TaskCompletionSource<AudioClipDownload>> pending;
    bool holdAnswers = false;
};

TEST_F(AudioPoolTest, ConcurrentLoadsOfOneAddressMakeOneDownload) {
    auto first = pool.LoadAudioClip("https://host/a.ogg", false);
    auto second = pool.LoadAudioClip("https://host/a.ogg", false);
    ASSERT_TRUE(RunUntil([&] { return pending.size() == 1; }));
    // Three more frames give a second download the chance to show up, and the second load the
    // chance to finish too early.
    Step(3);
    EXPECT_FALSE(second.IsCompleted());
    pending[0].SetResult(Success(100, 2));
    const auto clip = Await(first);
    ASSERT_NE(clip, nullptr);
    // Both loads get the same clip object, not two equal ones.
    EXPECT_EQ(Await(second), clip);
    EXPECT_EQ(downloads["https://host/a.ogg"], 1);
    // 100 frames of 2 channels count as 200, and only once although two loads asked for them.
    EXPECT_EQ(pool.CurrentCacheSize(), 200);
}

TEST_F(AudioPoolTest, ChartClipsAreCountedAndTheLeastRecentlyUsedGoFirst) {
    // In samples a is 100 * 1 = 100, b is 50 * 2 = 100 and c is 10 * 2 = 20, together 220.
    sizes = {{"a", {100, 1}}, {"b", {50, 2}}, {"c", {10, 2}}};
    const auto a = Load("a");
    Load("b");
    Load("c");
    EXPECT_EQ(pool.CurrentCacheSize(), 220);
    EXPECT_EQ(Load("a"), a); // a is now the most recently used
    EXPECT_EQ(downloads["a"], 1);

    // A limit equal to the current size drops nothing.
    pool.ReduceCache(220);
    EXPECT_EQ(pool.CurrentCacheSize(), 220);
    // The order of use is now b, c, a. Dropping b takes 220 to 120, which is within 150, so c and
    // a stay.
    pool.ReduceCache(150);
    EXPECT_EQ(pool.CurrentCacheSize(), 120); // b went
    // These two loads come from the cache and leave the counts at 1, while b below has to be
    // downloaded again and brings the size back to 120 + 100.
    Load("a");
    Load("c");
    EXPECT_EQ(downloads["a"], 1);
    EXPECT_EQ(downloads["c"], 1);
    Load("b");
    EXPECT_EQ(downloads["b"], 2);
    EXPECT_EQ(pool.CurrentCacheSize(), 220);

    pool.ReduceCache(0);
    EXPECT_EQ(pool.CurrentCacheSize(), 0);
    Load("a");
    EXPECT_EQ(downloads["a"], 2);
}

TEST_F(AudioPoolTest, GlobalClipsAreNeverCountedOrDropped) {
    sizes = {{"g", {1000, 2}}, {"a", {10, 1}}};
    const auto global = Load("g", true);
    EXPECT_EQ(pool.CurrentCacheSize(), 0);
    Load("a");
    pool.ReduceCache(0);
    // The limit of 0 emptied the chart set, yet the global clip is still the same object and was
    // not downloaded again.
    EXPECT_EQ(Load("g", true), global);
    EXPECT_EQ(downloads["g"], 1);
    // The sets are apart: the same address in the chart set is another entry.
    Load("g");
    EXPECT_EQ(downloads["g"], 2);
    // Only the chart copy of g counts, 1000 * 2 = 2000; the 10 samples of a went with the
    // reduction to 0.
    EXPECT_EQ(pool.CurrentCacheSize(), 2000);
}

TEST_F(AudioPoolTest, DownloadWithoutAClipIsLoggedAndTriedAgainLater) {
    auto first = pool.LoadAudioClip("https://host/x.wav", false);
    ASSERT_TRUE(RunUntil([&] { return pending.size() == 1; }));
    AudioClipDownload nothing;
    // The request itself succeeds and only the clip is missing, which gives a null clip and a log
    // line instead of an exception.
    nothing.result = WebRequestResult::Success;
    pending[0].SetResult(nothing);
    EXPECT_EQ(Await(first), nullptr);
    EXPECT_EQ(log.Messages(::Engine::LogType::Error),
              std::vector<std::string>{"Cannot load audio file \"https://host/x.wav\""});
    sizes = {{"https://host/x.wav", {10, 1}}};
    EXPECT_NE(Load("https://host/x.wav"), nullptr);
    // A second download shows that the null result was not kept in the cache.
    EXPECT_EQ(downloads["https://host/x.wav"], 2);
}

TEST_F(AudioPoolTest, FailedDownloadEndsWithItsErrorAndIsNotCached) {
    const WebRequestResult failures[] = {WebRequestResult::ConnectionError, WebRequestResult::ProtocolError,
                                         WebRequestResult::DataProcessingError};
    for (WebRequestResult failure : failures) {
        // Empties the list so that pending[0] is the request of this round and not an answered one
        // from the round before.
        pending.clear();
        auto load = pool.LoadAudioClip("https://host/y.mp3", false);
        ASSERT_TRUE(RunUntil([&] { return pending.size() == 1; }));
        AudioClipDownload failed;
        failed.result = failure;
        failed.responseCode = 404;
        failed.error = "HTTP/1.1 404 Not Found";
        pending[0].SetResult(failed);
        ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }));
        try {
            // Result rethrows the error that ended the load; reaching the next line means that the
            // failure was lost.
            load.Result();
            FAIL() << "no error";
        } catch (const ::Engine::WebRequestException& e) {
            EXPECT_EQ(e.result(), failure);
            // The message is the download's error text as it stands, and the result code is
            // carried next to it.
            EXPECT_STREQ(e.what(), "HTTP/1.1 404 Not Found");
        }
    }
    // The same address is used for all three failures, so three downloads mean that none of them
    // was cached.
    EXPECT_EQ(downloads["https://host/y.mp3"], 3);
}

TEST_F(AudioPoolTest, HungDownloadTimesOutAndFreesTheLock) {
    ::Engine::Config::Set(AudioPool::kDownloadTimeoutSetting, "2");
    auto hung = pool.LoadAudioClip("https://host/hung.ogg", false);
    sizes = {{"https://host/next.ogg", {10, 1}}};
    // This load could be answered at once, but it has to wait behind the hung one, which is why it
    // is still open at 1.9 s.
    auto next = pool.LoadAudioClip("https://host/next.ogg", false);
    host.StepSeconds(1.9);
    EXPECT_FALSE(hung.IsCompleted());
    EXPECT_FALSE(next.IsCompleted());
    // 1.9 + 0.2 = 2.1 s passes the limit of 2 s set above.
    host.StepSeconds(0.2);
    ASSERT_TRUE(RunUntil([&] { return hung.IsCompleted(); }));
    EXPECT_THROW(hung.Result(), ::Engine::TimeoutException);
    EXPECT_NE(Await(next), nullptr);
    // An answer after the timeout changes nothing, and the address is tried again.
    pending[0].SetResult(Success(10, 1));
    Step();
    sizes["https://host/hung.ogg"] = {10, 1};
    EXPECT_NE(Load("https://host/hung.ogg"), nullptr);
    // One download hung and one was made afresh, so neither the timeout nor the late answer left a
    // cache entry behind.
    EXPECT_EQ(downloads["https://host/hung.ogg"], 2);
}

TEST_F(AudioPoolTest, DecoderTypeComesFromTheExtension) {
    struct Case {
        const char* url;
        ::Engine::AudioType type;
    };
    // Letter case does not matter, an extension outside the known ones gives Unknown, and a dot in
    // the host name is not taken for an extension.
    const Case cases[] = {{"https://h/a.ogg", ::Engine::AudioType::OggVorbis},
                          {"https://h/a.OGG", ::Engine::AudioType::OggVorbis},
                          {"file:///x/y.wav", ::Engine::AudioType::Wav},
                          {"https://h/song.Mp3", ::Engine::AudioType::Mpeg},
                          {"https://h/a.flac", ::Engine::AudioType::Unknown},
                          {"https://h/noextension", ::Engine::AudioType::Unknown},
                          {"https://h.ogg/noextension", ::Engine::AudioType::Unknown}};
    for (const Case& c : cases) {
        EXPECT_EQ(AudioPool::GetAudioTypeByPath(c.url), c.type) << c.url;
    }
    sizes = {{"https://h/a.ogg", {1, 1}}};
    Load("https://h/a.ogg");
    // The type found from the address is also the one passed to the downloader.
    EXPECT_EQ(types, std::vector<::Engine::AudioType>{::Engine::AudioType::OggVorbis});
}

} // namespace
} // namespace Tolvex::Audio
