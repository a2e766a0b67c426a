/*
 * Tests asynchronous loading: a file is read on a pool thread, the asset is made on the main
 * thread, and callbacks and awaiting coroutines continue there. The fixture declares the test
 * thread to be the main thread, so completions wait until a test pumps. PumpUntil does that with a
 * time limit, and failed loads are expected to complete as well, with a null asset.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/resources/DataAssets.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/resources/Texture2D.h"
#include "engine/tasks/MainThread.h"
#include "engine/tasks/ThreadPool.h"

using namespace Engine;

namespace {

// An asset type whose loader records on which threads its two steps ran.
struct ProbeAsset : Object {
    // Atomic because the loader writes it on a pool thread while the test reads it on its own.
    static inline std::atomic<bool> readOnWorker{false};
    static inline std::atomic<bool> madeOnMain{false};
    static void RegisterAssetType() {
        Resources::RegisterLoader<ProbeAsset>("ProbeAsset", {".probe"}, [](const AssetFile&) -> AssetFactory {
            // This outer body is the reading step; the lambda it returns is the making step, which
            // runs later and on another thread.
            readOnWorker = ThreadPool::IsWorkerThread();
            return [] {
                madeOnMain = MainThread::IsMainThread();
                return std::make_shared<ProbeAsset>();
            };
        });
    }
};

class ResourceRequestTest : public testing::Test {
protected:
    void SetUp() override {
        MainThread::SetCurrentAsMain();
        Resources::SetRoot(std::string(ORVANE_TEST_DIR) + "/content");
    }
    // Checks done, then pumps and sleeps for a millisecond, until done holds. Returning false
    // after ten seconds turns a completion that never comes into a failed test instead of a hang.
    template <class Done> bool PumpUntil(Done done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) {
                return false;
            }
            MainThread::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(ResourceRequestTest, ReadsOnThePoolAndCompletesOnTheMainThread) {
    auto request = Resources::LoadAsync<ProbeAsset>("Custom/probe");
    bool callbackOnMain = false;
    request.OnCompleted([&](const ResourceRequest<ProbeAsset>& done) {
        callbackOnMain = MainThread::IsMainThread() && done.isDone() && done.asset() != nullptr;
    });
    // Nothing has pumped since the request was made, so it is still open even if the worker has
    // already finished reading.
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.asset(), nullptr);
    ASSERT_TRUE(PumpUntil([&] { return request.isDone(); }));
    EXPECT_TRUE(ProbeAsset::readOnWorker);
    EXPECT_TRUE(ProbeAsset::madeOnMain);
    EXPECT_TRUE(callbackOnMain);
    EXPECT_EQ(request.progress(), 1.0f);
    EXPECT_EQ(request.asset(), Resources::Load<ProbeAsset>("Custom/probe")); // kept like a Load
    bool late = false;
    request.OnCompleted([&](const ResourceRequest<ProbeAsset>&) { late = true; });
    EXPECT_TRUE(late); // a callback added after completion runs at once
}

// path is taken by value so that the coroutine keeps its own copy while suspended. out and
// resumedOnMain are references, so the caller's variables have to outlive the task.
Task<void> LoadText(std::string path, std::shared_ptr<TextAsset>& out, bool& resumedOnMain) {
    out = co_await Resources::LoadAsync<TextAsset>(path);
    resumedOnMain = MainThread::IsMainThread();
}

TEST_F(ResourceRequestTest, AwaitingGivesTheAssetOnTheMainThread) {
    struct Case {
        // The last two cases give null for different reasons: no such file, and a file that is an
        // image rather than a text.
        const char* path;
        bool found;
    } cases[] = {{"Levels/监修中/Chart_HC", true}, {"Texts/none", false}, {"Images/dots 3x2", false}};
    for (const auto& c : cases) {
        std::shared_ptr<TextAsset> text;
        bool onMain = false;
        Task<void> task = LoadText(c.path, text, onMain);
        EXPECT_FALSE(task.IsCompleted()) << c.path;
        ASSERT_TRUE(PumpUntil([&] { return task.IsCompleted(); })) << c.path;
        EXPECT_TRUE(onMain) << c.path;
        EXPECT_EQ(text != nullptr, c.found) << c.path;
    }
    // Already loaded: still completes at the next pump.
    std::shared_ptr<TextAsset> text;
    bool onMain = false;
    Task<void> again = LoadText("Levels/监修中/Chart_HC", text, onMain);
    EXPECT_FALSE(again.IsCompleted());
    MainThread::Pump();
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(text, Resources::Load<TextAsset>("Levels/监修中/Chart_HC"));
}

TEST_F(ResourceRequestTest, FailuresCompleteWithNullAndAnError) {
    // Created before the requests so that errors logged at any point of the loads are captured.
    LogCapture capture;
    auto broken = Resources::LoadAsync<Texture2D>("Images/broken");
    auto refused = Resources::LoadAsync<TextAsset>("../secret");
    ASSERT_TRUE(PumpUntil([&] { return broken.isDone() && refused.isDone(); }));
    EXPECT_EQ(broken.asset(), nullptr);
    EXPECT_EQ(refused.asset(), nullptr);
    EXPECT_TRUE(capture.ContainsError("Resources.LoadAsync: cannot read \"Images/broken\""));
    EXPECT_TRUE(capture.ContainsError("\"../secret\""));
}

} // namespace
