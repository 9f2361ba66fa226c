/*
 * Checks a device id that is kept in a data folder and a wall clock that can be frozen, moved and
 * shifted to a local zone. The id tests write or omit the file device_id, start a Device on the
 * folder and compare its answer with the file and the captured log; a second Device on the same
 * folder stands for a restart. The clock tests set an instant and compare the UTC and local texts.
 * Injected file failures and the TZ variable are shared by the whole process, so the tests that
 * change them restore them.
 */
#include "engine/Device.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Random.h"

using engine::DateTime;
using engine::Device;
using engine::Files;
using engine::LogCapture;
using engine::LogLevel;
using engine::WallClock;

namespace {

// Describes the ids a Device makes itself: 32 lowercase hex digits. An id read from a file may
// contain capitals, so the hand-edited case does not use this check.
bool IsLowerHexId(const std::string& id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Looks at captured lines of every level. The tests use it to show that the id itself stays out of
// the log.
bool LogMentions(const LogCapture& log, const std::string& text) {
    for (const auto& line : log.Lines())
        if (line.text.find(text) != std::string::npos) return true;
    return false;
}

class DeviceTest : public ::testing::Test {
protected:
    // Injected failures are static state of Files and would otherwise reach the tests that follow.
    void TearDown() override { Files::ClearInjectedFailures(); }
    enginetest::TempFolder folder_;
    // Captures from the fixture's construction on, so a check for 0 lines covers the whole test
    // unless the log was cleared in between.
    LogCapture log_;
};

TEST_F(DeviceTest, IdIsStableAcrossStartsOnOneFolder) {
    std::string first;
    {
        // This Device is gone before the next one starts, so the second can know the id from the
        // folder alone.
        Device device(folder_.path());
        first = device.UniqueId();
        EXPECT_EQ(device.UniqueId(), first);
    }
    EXPECT_TRUE(IsLowerHexId(first)) << first;
    EXPECT_EQ(Files::ReadAll(folder_.File("device_id")).value_or(""), first);

    Device restarted(folder_.path());
    EXPECT_EQ(restarted.UniqueId(), first);
    EXPECT_EQ(log_.Lines().size(), 0u);
}

// The shared game generator is seeded alike by tests; the id must not come from it.
TEST_F(DeviceTest, EachFolderGetsItsOwnIdWhateverTheGameSeed) {
    enginetest::TempFolder other;
    engine::Random::Seed(7);
    Device a(folder_.path());
    const std::string idA = a.UniqueId();
    // Seeded as before a, and idA was already drawn by then. An id taken from the game generator
    // would come out the same in both folders.
    engine::Random::Seed(7);
    Device b(other.path());
    const std::string idB = b.UniqueId();
    EXPECT_TRUE(IsLowerHexId(idA));
    EXPECT_TRUE(IsLowerHexId(idB));
    EXPECT_NE(idA, idB);
}

TEST_F(DeviceTest, MissingDataFolderIsCreated) {
    const auto nested = folder_.path() / "not" / "yet";
    Device device(nested);
    const std::string id = device.UniqueId();
    EXPECT_EQ(Files::ReadAll((nested / "device_id").string()).value_or(""), id);
}

TEST_F(DeviceTest, DamagedIdFileGetsANewIdWithAWarning) {
    struct Case {
        const char* name;
        std::string content;
    };
    // Lengths 31 and 33 lie just beside the valid 32, and "not hex" has the right length with one
    // wrong character. The binary content passes its length, since a plain literal would end at
    // the leading zero byte.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"blank", "  \n"},
        {"short", std::string(31, 'a')},
        {"long", std::string(33, 'a')},
        {"not hex", std::string(31, 'a') + "g"},
        {"binary", std::string("\0\x01\x02", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        enginetest::TempFolder folder;
        ASSERT_TRUE(Files::WriteAll(folder.File("device_id"), c.content));
        log_.Clear();

        Device device(folder.path());
        const std::string id = device.UniqueId();
        EXPECT_TRUE(IsLowerHexId(id)) << id;
        EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "damaged"), 1);
        EXPECT_FALSE(LogMentions(log_, id));

        // The old file is kept beside the saves it alone can read.
        EXPECT_EQ(Files::ReadAll(folder.File("device_id.unreadable")).value_or("<none>"), c.content);
        // A second warning, apart from the one about damage, names the file the old content went
        // to.
        EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "device_id.unreadable"), 1);

        // The new id was stored: the next start reads it back without a warning.
        log_.Clear();
        Device restarted(folder.path());
        EXPECT_EQ(restarted.UniqueId(), id);
        EXPECT_EQ(log_.Lines().size(), 0u);
    }
}

TEST_F(DeviceTest, FarTooLargeIdFileIsNotReadAndIsKept) {
    // The content is all hex digits, so it is the size of 1 MiB that gets the file refused, with a
    // warning of its own.
    const std::string huge(1 << 20, 'a');
    ASSERT_TRUE(Files::WriteAll(folder_.File("device_id"), huge));
    Device device(folder_.path());
    EXPECT_TRUE(IsLowerHexId(device.UniqueId()));
    EXPECT_EQ(log_.CountContaining(LogLevel::Warning, "too large"), 1);
    EXPECT_EQ(Files::ReadAll(folder_.File("device_id.unreadable")).value_or("").size(), huge.size());
}

TEST_F(DeviceTest, HandEditedIdWithSurroundingSpaceIsKept) {
    // Mixed case on purpose: the id must come back as written, without the newline but not turned
    // to lowercase, since a changed id would be a different one.
    const std::string id = "0123456789ABCDEF0123456789abcdef";
    ASSERT_TRUE(Files::WriteAll(folder_.File("device_id"), id + "\n"));
    Device device(folder_.path());
    EXPECT_EQ(device.UniqueId(), id);
    EXPECT_EQ(log_.Lines().size(), 0u);
}

TEST_F(DeviceTest, IdThatCannotBeStoredStillHoldsForThisRun) {
    // The failure is set for this one path, so the id is made as usual and just storing it fails.
    // It must then be held in memory, or the second UniqueId would differ.
    Files::InjectFailure(engine::FileOp::Write, folder_.File("device_id"));
    Device device(folder_.path());
    const std::string id = device.UniqueId();
    EXPECT_TRUE(IsLowerHexId(id));
    EXPECT_EQ(device.UniqueId(), id);
    EXPECT_EQ(log_.CountContaining(LogLevel::Error, "device id"), 1);
    EXPECT_FALSE(LogMentions(log_, id));
    EXPECT_FALSE(Files::Exists(folder_.File("device_id")));
}

TEST(WallClock, FrozenClockMovesOnlyWhenAdvanced) {
    WallClock clock;
    const DateTime start = DateTime::FromParts(2024, 12, 31, 23, 59, 30);
    clock.SetNow(start);
    EXPECT_TRUE(clock.frozen());
    EXPECT_EQ(clock.NowUtc(), start);
    // 23:59:30 plus 45 s crosses midnight into the new year at 00:00:15; going back 15 s lands
    // exactly on midnight.
    clock.Advance(45);
    EXPECT_EQ(clock.NowUtc().ToText(), "2025-01-01 00:00:15");
    clock.Advance(-15);
    EXPECT_EQ(clock.NowUtc().ToText(), "2025-01-01 00:00:00");
}

TEST(WallClock, SystemClockFollowsRealTime) {
    WallClock clock;
    // Freezes the clock first, so that UseSystemClock has a set time to give up.
    clock.SetNow(DateTime::FromParts(2001, 1, 1));
    clock.UseSystemClock();
    EXPECT_FALSE(clock.frozen());
    // Reading the system time on both sides brackets the clock's answer. The bounds are inclusive
    // because all three are often the same whole second.
    const auto before = static_cast<int64_t>(std::time(nullptr));
    const int64_t now = clock.NowUtc().ToUnixSeconds();
    const auto after = static_cast<int64_t>(std::time(nullptr));
    EXPECT_GE(now, before);
    EXPECT_LE(now, after);
    // Advancing a running clock does nothing.
    clock.Advance(86400 * 10);
    EXPECT_LE(clock.NowUtc().ToUnixSeconds(), static_cast<int64_t>(std::time(nullptr)));
}

TEST(WallClock, LocalTimeUsesTheSetOffset) {
    struct Case {
        const char* utc;
        int offsetMinutes;
        const char* local;
    };
    // The offsets carry the date along: 20:00 plus 7 h is 03:00 in the next year, and 02:00 on 1
    // March less 5 h is 29 February, as 2024 is a leap year.
    const std::vector<Case> cases = {
        {"2024-12-31 20:00:00", 7 * 60, "2025-01-01 03:00:00"},
        {"2024-03-01 02:00:00", -5 * 60, "2024-02-29 21:00:00"},
        {"2024-06-15 12:00:00", 5 * 60 + 30, "2024-06-15 17:30:00"},
        {"2024-06-15 12:00:00", 0, "2024-06-15 12:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utc);
        WallClock clock;
        clock.SetNow(DateTime::Parse(c.utc).value());
        clock.SetZoneOffsetMinutes(c.offsetMinutes);
        EXPECT_EQ(clock.zoneOffsetMinutes(), c.offsetMinutes);
        EXPECT_EQ(clock.NowLocal().ToText(), c.local);
        EXPECT_EQ(clock.NowUtc().ToText(), c.utc);
    }
}

// Sets the process time zone for one test and puts the old one back.
class ScopedZone {
public:
    explicit ScopedZone(const char* tz) {
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Empty when TZ was not set at all, which differs from being set to "": the destructor then
    // removes the variable instead of setting it.
    std::optional<std::string> old_;
};

TEST(WallClock, SystemZoneOffsetAppliesAtTheConvertedInstant) {
    // A POSIX rule, so no zone database is needed: 5 h behind UTC, and daylight saving from the
    // second Sunday in March to the first in November.
    ScopedZone zone("EST5EDT,M3.2.0,M11.1.0");
    struct Case {
        const char* utc;
        int offsetMinutes;
        const char* local;
    };
    const std::vector<Case> cases = {
        {"2024-01-15 12:00:00", -300, "2024-01-15 07:00:00"},  // standard time
        {"2024-07-15 12:00:00", -240, "2024-07-15 08:00:00"},  // daylight saving
        {"2024-01-01 03:00:00", -300, "2023-12-31 22:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utc);
        WallClock clock;
        // A fixed offset that UseSystemZone must drop; if it stayed, the offset would read 60 in
        // each case.
        clock.SetZoneOffsetMinutes(60);
        clock.UseSystemZone();
        clock.SetNow(DateTime::Parse(c.utc).value());
        // The offset belongs to the instant the clock is set to, not to today: July gives -240 and
        // January -300 whenever the test runs.
        EXPECT_EQ(clock.zoneOffsetMinutes(), c.offsetMinutes);
        EXPECT_EQ(clock.NowLocal().ToText(), c.local);
    }
}

}  // namespace
