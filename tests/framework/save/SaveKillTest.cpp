// A process killed at any moment of its saves: a child process saves a
// counting record in a loop, telling the test through a pipe what it handed
// over and what is on disk for sure; the test kills it with SIGKILL at
// spread-out moments and starts again on what is left. Every start must
// read the newest complete record (or one handed over after it), never junk,
// never nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "framework/save/ISaveData.h"
#include "framework/save/SaveFileFormat.h"
#include "framework/save/SaveGameManager.h"
#include "framework/util/Utility.h"
#include "support/EngineFixture.h"

namespace savekilltest {

namespace fs = std::filesystem;

// A record holding one counter, refusing any text that is not its own form.
class Counter : public ISaveData {
public:
    int value = 0;
    bool changed = false;
    std::vector<std::string> received;

    nlohmann::ordered_json GetData() override { return {{"n", value}}; }
    RecordCheck CheckData(const std::string& data, std::string* problem) const override {
        const auto json = nlohmann::json::parse(data, nullptr, false);
        if (json.is_object() && json.contains("n") && json["n"].is_number_integer()) return RecordCheck::Readable;
        *problem = "not a counter";
        return RecordCheck::Unreadable;
    }
    void SetData(const std::string& data) override {
        received.push_back(data);
        value = data.empty() ? 0 : nlohmann::json::parse(data).at("n").get<int>();
    }
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override { SaveGameManager::I().RegisterMandatoryData("Counter", this); }
    bool DataChanged() const override { return changed; }
    void SetDataChanged(bool c) override { changed = c; }
};

// What the child reports: a value handed to the store, or one known written.
struct Report {
    int handed = 0;
    int complete = 0;
};

[[noreturn]] void RunWriter(int out, bool background) {
    SaveGameManager& store = SaveGameManager::I();
    store.mMandatory.clear();
    Counter counter;
    counter.RegisterSaveData();
    store.Load(true, false, false);  // a start
    if (background) store.SetBackgroundWrites(true);
    for (int n = counter.value + 1;; ++n) {
        counter.value = n;
        counter.changed = true;
        const int handed[2] = {0, n};
        if (::write(out, handed, sizeof handed) != sizeof handed) ::_exit(2);
        store.Save(true, false, true);
        // In the background a write is known complete only after a flush.
        if (background && n % 3 != 0) continue;
        store.Flush();
        const int complete[2] = {1, n};
        if (::write(out, complete, sizeof complete) != sizeof complete) ::_exit(2);
    }
}

class SaveKillTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Log::SetEcho(false);
        SaveGameManager::I().mMandatory.clear();
    }
    void TearDown() override {
        SaveGameManager::I().mMandatory.clear();
        engine::Log::SetEcho(true);
        EngineTest::TearDown();
    }

    // Starts a writer, lets it save for `delayMicros`, kills it.
    Report KillWriterAfter(int delayMicros, bool background, int startValue) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            RunWriter(fds[1], background);
        }
        ::close(fds[1]);
        ::usleep(static_cast<useconds_t>(delayMicros));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own";
        Report report{startValue, startValue};
        int message[2];
        while (::read(fds[0], message, sizeof message) == static_cast<ssize_t>(sizeof message))
            (message[0] == 0 ? report.handed : report.complete) = message[1];
        ::close(fds[0]);
        return report;
    }

    // The newest counter any complete copy on disk holds (the file, its
    // backup, a new file a save left before its renames); 0 for none.
    int NewestOnDisk(bool* underNewName) {
        const std::string main = SaveGameManager::PathOf(SaveGameManager::MANDATORY_SAVE_NAME);
        const std::string backup = SaveGameManager::PathOf(std::string("_") + SaveGameManager::MANDATORY_SAVE_NAME);
        int newest = 0;
        *underNewName = false;
        for (const std::string& path : {main, backup, main + ".new"}) {
            const auto bytes = engine::Files::ReadAll(path);
            if (!bytes) continue;
            const auto container = SaveFileFormat::DecodeFile(*bytes, eng().device().UniqueId());
            for (const auto& [name, text] : container.records) {
                const auto json = nlohmann::json::parse(text, nullptr, false);
                if (name != "Counter" || !json.is_object() || !json["n"].is_number_integer()) continue;
                const int n = json["n"].get<int>();
                if (n > newest) *underNewName = path == main + ".new";
                newest = std::max(newest, n);
            }
        }
        return newest;
    }

    static int UnreadableFiles() {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(AFramework::Utility::GetSavePath()))
            if (entry.path().filename().string().find(".unreadable") != std::string::npos) ++count;
        return count;
    }
};

TEST_F(SaveKillTest, EveryStartAfterAKillReadsTheNewestCompleteRecord) {
    constexpr int kRounds = 40;
    int kills = 0, completeWrites = 0, newestUnderNewName = 0;
    int value = 0;  // what the last start read
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "writes in the background" : "writes on the main thread");
        const int before = value;
        for (int round = 0; round < kRounds; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            // Spread over the first 30 ms of the writer's life: its start,
            // its first save, and every step of the saves that follow.
            const int delay = (round * 2741) % 30000;
            const Report report = KillWriterAfter(delay, background, value);
            ++kills;
            completeWrites += report.complete - value;

            bool underNewName = false;
            const int newest = NewestOnDisk(&underNewName);
            newestUnderNewName += underNewName ? 1 : 0;

            engine::LogCapture log;
            Counter reader;
            reader.RegisterSaveData();
            SaveGameManager::I().Load(true, false, false);
            SaveGameManager::I().mMandatory.clear();
            ASSERT_EQ(reader.received.size(), 1u);
            EXPECT_EQ(reader.value, newest) << "the newest complete record was not read";
            EXPECT_GE(reader.value, report.complete) << "a complete write was lost";
            EXPECT_LE(reader.value, report.handed) << "junk was read";
            if (report.complete > 0) {
                EXPECT_FALSE(reader.received[0].empty()) << "nothing was read";
            }
            EXPECT_EQ(log.CountContaining(engine::LogLevel::Warning, ""), 0);
            EXPECT_EQ(log.CountContaining(engine::LogLevel::Error, ""), 0);
            EXPECT_EQ(UnreadableFiles(), 0);
            value = reader.value;
        }
        EXPECT_GT(value, before) << "no write ever completed: the kills came too early";
    }
    RecordProperty("kills", kills);
    RecordProperty("complete_writes", completeWrites);
    RecordProperty("newest_under_new_name", newestUnderNewName);
}

}  // namespace savekilltest
