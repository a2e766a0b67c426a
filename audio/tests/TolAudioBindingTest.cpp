/*
 * Checks how the native audio functions are looked up by name in a shared library, which file the
 * setting selects, and how installed functions take precedence. The binding is shared by the whole
 * process, so it is reset before and after every test to keep one test's library or fakes out of
 * the next.
 */
#include "audio/TolAudioBinding.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <set>
#include <thread>
#include <vector>

#include "audio/TolAudio.h"
#include "engine/core/Config.h"

namespace Tolvex::Audio {
namespace {

class TolAudioBindingTest : public ::testing::Test {
protected:
    void SetUp() override {
        TolAudioBinding::Reset();
        // Set before anything creates an output, and overwriting any value already in the
        // environment.
        setenv("TOLAUDIO_DEVICE", "manual", 1);
    }
    void TearDown() override {
        TolAudioBinding::Reset();
        unsetenv("TOLAUDIO_DEVICE");
    }
};

TEST_F(TolAudioBindingTest, BindsTheLibraryByNameOnFirstUse) {
    ASSERT_TRUE(TolAudio::Create(48000));
    EXPECT_TRUE(TolAudio::IsValid());
    EXPECT_EQ(TolAudio::OutputDSPTime(), 0.0);
    EXPECT_NE(TolAudioBinding::Symbol("TolAudio_Manual_Render"), nullptr);
    EXPECT_EQ(TolAudioBinding::Symbol("TolAudio_NoSuchEntry"), nullptr);
    EXPECT_TRUE(TolAudio::Destroy());
    EXPECT_FALSE(TolAudio::IsValid());
}

TEST_F(TolAudioBindingTest, ThreadsBindingAtOnceFindTheSameAddress) {
    constexpr int kThreads = 8;
    std::vector<void*> found(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&found, i] {
            // Each thread writes only its own element, so the vector needs no lock; the joins
            // below make the writes visible to the checks.
            found[i] = reinterpret_cast<void*>(TolAudioBinding::GetOutputDSPTime());
            TolAudio::OutputDSPTime();
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::set<void*>(found.begin(), found.end()).size(), 1u);
    EXPECT_EQ(found[0], TolAudioBinding::Symbol("TolAudio_GetOutputDSPTime"));
}

TEST_F(TolAudioBindingTest, TheSettingNamesTheLibraryFile) {
    Dl_info info{};
    ASSERT_NE(dladdr(TolAudioBinding::Symbol("TolAudio_Create"), &info), 0);
    // Copied into a string before the reset, because the name dladdr returns belongs to the loaded
    // library.
    const std::string file = info.dli_fname;
    TolAudioBinding::Reset();

    ::Engine::Config::Set(TolAudioBinding::kLibraryPathSetting, "/nonexistent/libTolAudio_Core.so");
    try {
        TolAudio::IsValid();
        FAIL() << "bound a library that does not exist";
    } catch (const TolAudioBindingException& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/libTolAudio_Core.so"), std::string::npos) << e.what();
    }

    ::Engine::Config::Set(TolAudioBinding::kLibraryPathSetting, file);
    // There is no reset after the failed attempt, so this also shows that a failure is not
    // remembered and the next call tries again with the new path.
    EXPECT_FALSE(TolAudio::IsValid());
    ::Engine::Config::Set(TolAudioBinding::kLibraryPathSetting, "");
}

TEST_F(TolAudioBindingTest, InstalledFunctionsReplaceTheLibraryAndTheRestBindLazily) {
    TolAudioFunctions fake;
    // Only this one entry is filled in. IsValid is left empty and so is found in the real library,
    // which reports false as no output was created.
    fake.GetOutputDSPTime = [] { return 12.5; };
    TolAudioBinding::Install(fake);
    EXPECT_EQ(TolAudio::OutputDSPTime(), 12.5);
    EXPECT_FALSE(TolAudio::IsValid());
    TolAudioBinding::Reset();
    EXPECT_EQ(TolAudio::OutputDSPTime(), 0.0);
}

} // namespace
} // namespace Tolvex::Audio
