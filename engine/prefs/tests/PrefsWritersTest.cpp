// Two processes saving preferences to one data dir, frozen and killed at random moments; the data dir lock.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/prefs/DataDirLock.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/testing/TempFolder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// 64 values with 400 to 463 filler characters make a file of more than 27 KB, which gives a kill
// some chance to land inside a write.
constexpr int kKeys = 64;
constexpr int kRounds = 300;

// Every value of one save carries the writer and the save's number, so a file mixed from two saves shows.
std::string Value(int writer, long save, int key) {
    // Value(1, 5, 2) is "w1-5-" followed by 402 x's. The length depends on the key, so a value
    // stored under the wrong key shows too.
    return "w" + std::to_string(writer) + "-" + std::to_string(save) + "-" + std::string(400 + key, 'x');
}

// The save number changes from turn to turn, so Save has something new to write. The writer takes
// no data dir lock, so its UseFile leaves the other writer's temporary files alone.
[[noreturn]] void SaveForever(const std::string& file, int writer) {
    PlayerPrefs::UseFile(file);
    for (long save = 0;; ++save) {
        for (int key = 0; key < kKeys; ++key) {
            PlayerPrefs::SetString("key" + std::to_string(key), Value(writer, save, key));
        }
        PlayerPrefs::Save();
    }
}

pid_t StartWriter(const std::string& file, int writer) {
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A writer never outlives the test, however the test ends.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may die between fork and prctl, and then no signal would come; a changed
        // parent id reveals that case.
        if (::getppid() != parent) {
            std::_Exit(1);
        }
        SaveForever(file, writer);
    }
    return pid;
}

void Kill(pid_t pid) {
    // fork returns -1 on failure, and kill with -1 would signal every process it may, so only real
    // ids get through. Waiting afterwards makes sure the writer is gone and leaves no zombie.
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

// The two writers, killed when the test ends.
struct Writers {
    pid_t pids[2] = {-1, -1};
    ~Writers() {
        for (pid_t& pid : pids) {
            // The id is cleared as it is taken, so a finished process is not signalled again under
            // an id that the system may have reused.
            Kill(std::exchange(pid, -1));
        }
    }
};

// Empty when the file holds one whole save of one writer, else what is wrong with it.
std::string CheckWhole(const std::string& file) {
    std::vector<PlayerPrefs::Entry> entries;
    std::string error;
    if (!PlayerPrefs::ReadFile(file, entries, error)) {
        return "the file does not parse: " + error;
    }
    // Also keeps entries[0] below valid when the file is missing, which ReadFile reports as an
    // empty list.
    if (entries.size() != static_cast<size_t>(kKeys)) {
        return "the file holds " + std::to_string(entries.size()) + " entries";
    }
    const std::string& first = std::get<std::string>(entries[0].value);
    // The tag ends before the second dash: in "w1-5-xxx" the dashes are at 2 and 4, so substr(0,
    // 4) gives "w1-5".
    const std::string tag = first.substr(0, first.find('-', first.find('-') + 1));
    for (const auto& entry : entries) {
        const int key = std::stoi(entry.key.substr(3));
        const auto* text = std::get_if<std::string>(&entry.value);
        if (text == nullptr || *text != tag + "-" + std::string(400 + key, 'x')) {
            return "entry " + entry.key + " is not of the save " + tag;
        }
    }
    return {};
}

class PrefsWritersTest : public testing::Test {
protected:
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(_dir)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // _folder must stay first: members are initialised in the order of declaration, and the next
    // two read it.
    Testing::TempFolder _folder{"prefs-writers"};
    fs::path _dir = _folder.path();
    std::string _file = PlayerPrefs::FileIn(_folder.str());
};

TEST_F(PrefsWritersTest, TwoProcessesSavingFrozenAndKilledAtRandomLeaveOneWritersWholeFile) {
    Writers running;
    pid_t* writers = running.pids;
    writers[0] = StartWriter(_file, 0);
    writers[1] = StartWriter(_file, 1);
    ASSERT_GT(writers[0], 0);
    ASSERT_GT(writers[1], 0);
    // The writers need time for their first save, and CheckWhole counts a missing file as a fault.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(_file) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fs::exists(_file));

    // The fixed seed repeats the sleep lengths and the victims; where a writer stands when it is
    // stopped still varies.
    std::mt19937 random(20261227);
    for (int round = 0; round < kRounds; ++round) {
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        for (int i = 0; i < 2; ++i) {
            ::kill(writers[i], SIGSTOP);
        }
        const std::string fault = CheckWhole(_file);
        const int victim = static_cast<int>(random() % 2);
        // SIGKILL also ends a stopped process, so the victim dies wherever it was, perhaps with
        // its temporary file half written. The other writer then goes on from where it stood.
        Kill(writers[victim]);
        writers[victim] = StartWriter(_file, victim);
        ::kill(writers[1 - victim], SIGCONT);
        ASSERT_EQ(fault, "") << "round " << round;
    }
    // Both writers must be gone before the lock is taken below, since the cleanup treats their
    // temporary files as leftovers.
    for (int i = 0; i < 2; ++i) {
        Kill(std::exchange(writers[i], -1));
    }
    EXPECT_EQ(CheckWhole(_file), "");

    // Nothing was ever moved aside as unreadable; the next start (holding the lock) clears what killed saves left.
    for (const std::string& name : Names()) {
        // A ".corrupt-" name here would mean that a restarted writer had found the file
        // unreadable.
        EXPECT_TRUE(name == "playerprefs.json" || name.starts_with("playerprefs.json.tmp-")) << name;
    }
    std::string error;
    ASSERT_TRUE(DataDirLock::Acquire(_dir.string(), error)) << error;
    PlayerPrefs::UseFile(_file);
    EXPECT_EQ(Names(), std::vector<std::string>{"playerprefs.json"});
    EXPECT_EQ(PlayerPrefs::Entries().size(), static_cast<size_t>(kKeys));
}

TEST_F(PrefsWritersTest, LeftoverTemporariesGoOnlyWhenTheDataDirLockIsHeld) {
    const std::vector<std::string> leftovers = {"playerprefs.json.tmp", "playerprefs.json.tmp-a1B2c3"};
    const std::vector<std::string> others = {"config.json", "other.json.tmp-x", "playerprefs.json.corrupt-1"};
    for (const auto& name : leftovers) {
        std::ofstream(_dir / name) << "{\"strings\": {\"cut";
    }
    for (const auto& name : others) {
        std::ofstream(_dir / name) << "{}";
    }
    // Without the lock another process may be saving: its temporary files stay.
    PlayerPrefs::UseFile(_file);
    EXPECT_EQ(Names().size(), leftovers.size() + others.size());

    std::string error;
    ASSERT_TRUE(DataDirLock::Acquire(_dir.string(), error)) << error;
    PlayerPrefs::UseFile(_file);
    EXPECT_EQ(Names(), others);
}

TEST_F(PrefsWritersTest, DataDirLockIsOneProcessesAtATime) {
    std::string error;
    ASSERT_TRUE(DataDirLock::Acquire(_dir.string(), error)) << error;
    EXPECT_TRUE(DataDirLock::Acquire(_dir.string(), error)); // held already
    EXPECT_TRUE(DataDirLock::Holds((_dir / ".").string()));
    EXPECT_FALSE(DataDirLock::Holds(fs::temp_directory_path().string()));

    const std::string dir = _dir.string();
    // Without Release the child's copied state would say that the lock is held, and Acquire would
    // return true at once. After it, Acquire opens the folder anew, meets the parent's lock and
    // fails, so the child exits with 3. The reason goes to stderr, which EXPECT_EXIT matches.
    EXPECT_EXIT(
        {
            DataDirLock::Release(); // the child's copy of the descriptor shares the parent's lock
            std::string childError;
            const bool taken = DataDirLock::Acquire(dir, childError);
            std::fprintf(stderr, "%s\n", childError.c_str());
            std::_Exit(taken ? 0 : 3);
        },
        testing::ExitedWithCode(3), "another game is already running on the data dir " + dir);

    DataDirLock::Release();
    EXPECT_FALSE(DataDirLock::Holds(dir));
    // The parent has closed its descriptor, so the child can take the lock, which goes again when
    // the child exits.
    EXPECT_EXIT(
        {
            std::string childError;
            std::_Exit(DataDirLock::Acquire(dir, childError) ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
