/*
 * Checks the file helpers against a real temporary folder: reading and writing, moving, deleting,
 * and failures made to happen on demand. Each test writes through `Files` itself, runs one
 * operation, and then reads back both the result and what is left on disk. Injected failures live
 * in static state shared by the whole process, so the fixture clears them after each test. Failure
 * tests look for parts of the error text, so wording such as "too large: 11 bytes" or "injected
 * failure" is part of the contract.
 */
#include "engine/Files.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"

using engine::FileOp;
using engine::FileResult;
using engine::Files;

namespace {

class FilesTest : public ::testing::Test {
protected:
    void TearDown() override { Files::ClearInjectedFailures(); }
    // A failed read becomes "<missing>", which keeps a missing file distinct from an empty one. It
    // goes through ReadAll, so it also fails while a Read injection is armed for the path.
    std::string Content(const std::string& path) { return Files::ReadAll(path).value_or("<missing>"); }

    enginetest::TempFolder folder_;
    // Must stay declared below `folder_`, because members are initialised in declaration order and
    // this initialiser uses it.
    std::string file_ = folder_.File("save");
};

TEST_F(FilesTest, WriteAndReadBackAnyBytes) {
    // The explicit length keeps the bytes after the embedded nul. The literal has 13 characters,
    // and the 14th byte is its own terminator, so the content also ends in a nul.
    const std::vector<std::string> contents = {
        "", "plain", std::string("nul\0inside\r\n\xff", 14), std::string(1 << 20, 'x'),
    };
    for (const auto& bytes : contents) {
        SCOPED_TRACE(bytes.size());
        ASSERT_TRUE(Files::WriteAll(file_, bytes));
        EXPECT_EQ(Files::ReadAll(file_), bytes);
        // The extra "!" makes the content differ from the plain write before it; an atomic write
        // that did nothing would otherwise pass.
        ASSERT_TRUE(Files::WriteAtomic(file_, bytes + "!"));
        EXPECT_EQ(Files::ReadAll(file_), bytes + "!");
    }
    EXPECT_FALSE(Files::Exists(file_ + ".tmp"));
}

TEST_F(FilesTest, ReadWithALimitRefusesLargerFilesWithTheirSize) {
    struct Case {
        size_t size;
        uint64_t limit;
        bool read;
    };
    // The limit is inclusive: 10 bytes pass a limit of 10 and 11 do not, and an empty file passes
    // a limit of 0. The large pair checks the same edge at 200000 bytes.
    const std::vector<Case> cases = {
        {0, 0, true}, {10, 10, true}, {11, 10, false}, {200000, 199999, false}, {200000, 200000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
        const std::string bytes(c.size, 'q');
        ASSERT_TRUE(Files::WriteAll(file_, bytes));
        std::string error;
        const auto got = Files::ReadAll(file_, &error, c.limit);
        EXPECT_EQ(got.has_value(), c.read);
        if (c.read) {
            EXPECT_EQ(*got, bytes);
        } else {
            // The message must give the actual size, not the limit: for the 11-byte case it
            // contains "too large: 11 bytes".
            EXPECT_NE(error.find("too large: " + std::to_string(c.size) + " bytes"), std::string::npos) << error;
            EXPECT_NE(error.find(file_), std::string::npos) << error;
        }
    }
}

TEST_F(FilesTest, MoveAsideNumbersTheSideNamesAndKeepsEveryCopy) {
    std::vector<std::string> sides;
    for (const std::string bytes : {"one", "two", "three"}) {
        // The file has to be written again each round, since MoveAside takes it away. The names of
        // earlier copies stay occupied, which forces the next number.
        ASSERT_TRUE(Files::WriteAll(file_, bytes));
        std::string side;
        ASSERT_TRUE(Files::MoveAside(file_, &side));
        sides.push_back(side);
        EXPECT_FALSE(Files::Exists(file_));
    }
    EXPECT_EQ(sides, (std::vector<std::string>{file_ + ".unreadable", file_ + ".unreadable.1", file_ + ".unreadable.2"}));
    EXPECT_EQ(Content(sides[0]), "one");
    EXPECT_EQ(Content(sides[2]), "three");
    EXPECT_FALSE(Files::MoveAside(file_));  // nothing there
}

TEST_F(FilesTest, WritesCreateMissingFolders) {
    const std::string deep = folder_.File("a/b/c/file");
    ASSERT_TRUE(Files::WriteAll(deep, "1"));
    const std::string deeper = folder_.File("d/e/file");
    ASSERT_TRUE(Files::WriteAtomic(deeper, "2"));
    EXPECT_EQ(Content(deep), "1");
    EXPECT_EQ(Content(deeper), "2");
}

TEST_F(FilesTest, RealFailuresCarryTheSystemReason) {
    ASSERT_TRUE(Files::WriteAll(file_, "a file"));
    struct Case {
        const char* name;
        std::function<std::string()> run;  // the error text, empty when it succeeded
        const char* reason;
    };
    const std::string missing = folder_.File("missing");
    // `file_` is a regular file here, so using it as a folder makes the system answer "Not a
    // directory" rather than report a missing path.
    const std::string underFile = file_ + "/child";
    const std::vector<Case> cases = {
        {"read missing",
         [&] {
             std::string e;
             return Files::ReadAll(missing, &e) ? std::string() : e;
         },
         "No such file or directory"},
        {"read a folder",
         [&] {
             std::string e;
             return Files::ReadAll(folder_.path().string(), &e) ? std::string() : e;
         },
         "Is a directory"},
        {"write under a file", [&] { return Files::WriteAll(underFile, "x").error; }, "Not a directory"},
        {"atomic write under a file", [&] { return Files::WriteAtomic(underFile, "x").error; }, "Not a directory"},
        {"move missing", [&] { return Files::Move(missing, file_).error; }, "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An operation that wrongly succeeds returns an empty string, which contains no reason, so
        // the checks below fail for it too.
        const std::string error = c.run();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // Only the folder is looked for, because a move has two paths and either may be the one
        // named.
        EXPECT_NE(error.find(folder_.path().string()), std::string::npos) << error;
    }
    // Guards the target of the failed move above all: it must not be removed before the source is
    // known to exist.
    EXPECT_EQ(Content(file_), "a file");
}

TEST_F(FilesTest, MoveReplacesTheTarget) {
    const std::string from = folder_.File("new");
    ASSERT_TRUE(Files::WriteAll(from, "new"));
    ASSERT_TRUE(Files::WriteAll(file_, "old"));
    ASSERT_TRUE(Files::Move(from, file_));
    EXPECT_EQ(Content(file_), "new");
    EXPECT_FALSE(Files::Exists(from));

    const std::string elsewhere = folder_.File("elsewhere");
    ASSERT_TRUE(Files::Move(file_, elsewhere));
    EXPECT_EQ(Content(elsewhere), "new");
    EXPECT_FALSE(Files::Exists(file_));
}

TEST_F(FilesTest, DeleteRemovesAndToleratesAMissingFile) {
    ASSERT_TRUE(Files::WriteAll(file_, "x"));
    EXPECT_TRUE(Files::Delete(file_));
    EXPECT_FALSE(Files::Exists(file_));
    // Deleting a file that is already gone counts as success, so callers need not check for it
    // first.
    EXPECT_TRUE(Files::Delete(file_));
}

// Each injected operation fails with a message and leaves the files as stated.
TEST_F(FilesTest, InjectedFailures) {
    const std::string other = folder_.File("other");
    struct Case {
        const char* name;
        FileOp op;
        std::string injectedPath;
        // Called twice per case, first with the failure armed and then without it, so it must not
        // depend on state left by the first call.
        std::function<FileResult()> run;
        const char* fileAfter;   // content of `file_` afterwards
        const char* otherAfter;  // content of `other` afterwards
    };
    // A torn plain write leaves the first half: "new content!" has 12 characters and "new co" has
    // 6. Atomic writes keep "old" whether the write or the final rename fails; the rename counts
    // as a Move on the target path. A Move can be injected through either of its two paths.
    const std::vector<Case> cases = {
        {"write is torn", FileOp::Write, file_, [&] { return Files::WriteAll(file_, "new content!"); }, "new co",
         "other"},
        {"atomic write keeps the old content", FileOp::Write, file_,
         [&] { return Files::WriteAtomic(file_, "new content!"); }, "old", "other"},
        {"failed rename of an atomic write keeps the old content", FileOp::Move, file_,
         [&] { return Files::WriteAtomic(file_, "new content!"); }, "old", "other"},
        {"read", FileOp::Read, file_,
         [&] {
             std::string e;
             auto bytes = Files::ReadAll(file_, &e);
             // Wraps the optional in a FileResult so that reads fit the same table; a default
             // FileResult has to mean success for the second call to pass.
             return bytes ? FileResult{} : FileResult{false, e};
         },
         "old", "other"},
        {"delete", FileOp::Delete, file_, [&] { return Files::Delete(file_); }, "old", "other"},
        {"move, source injected", FileOp::Move, file_, [&] { return Files::Move(file_, other); }, "old", "other"},
        {"move, target injected", FileOp::Move, other, [&] { return Files::Move(file_, other); }, "old", "other"},
        {"path compared after normalising", FileOp::Write, folder_.File("./sub/../save"),
         [&] { return Files::WriteAtomic(file_, "new"); }, "old", "other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Files::WriteAll(file_, "old"));
        ASSERT_TRUE(Files::WriteAll(other, "other"));
        // Armed only after both files are seeded, since a seeding write would otherwise use up a
        // Write failure.
        Files::InjectFailure(c.op, c.injectedPath);
        const FileResult r = c.run();
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find("injected failure"), std::string::npos) << r.error;
        EXPECT_EQ(Content(file_), c.fileAfter);
        EXPECT_EQ(Content(other), c.otherAfter);
        EXPECT_FALSE(Files::Exists(file_ + ".tmp"));
        // The injection was used up: the same call now succeeds.
        EXPECT_TRUE(c.run().ok);
    }
}

TEST_F(FilesTest, InjectionCountsDown) {
    // Each failed call uses up one of the two, so "1" and "2" are refused and "3" is written.
    Files::InjectFailure(FileOp::Write, file_, 2);
    EXPECT_FALSE(Files::WriteAtomic(file_, "1"));
    EXPECT_FALSE(Files::WriteAtomic(file_, "2"));
    EXPECT_TRUE(Files::WriteAtomic(file_, "3"));
    EXPECT_EQ(Content(file_), "3");
}

TEST_F(FilesTest, InjectionIsPerOperationAndPath) {
    const std::string other = folder_.File("other");
    // The count of 3 is still whole when it is withdrawn below, because calls on another path or
    // with another operation do not use it up.
    Files::InjectFailure(FileOp::Write, file_, 3);
    EXPECT_TRUE(Files::WriteAll(other, "x"));      // another path
    EXPECT_TRUE(Files::ReadAll(other).has_value());
    EXPECT_TRUE(Files::Delete(file_));              // another operation
    Files::InjectFailure(FileOp::Write, file_, 0);  // withdrawn
    EXPECT_TRUE(Files::WriteAll(file_, "y"));

    Files::InjectFailure(FileOp::Read, file_, 5);
    Files::ClearInjectedFailures();
    // A Read failure that survived the clearing would show here as "<missing>".
    EXPECT_EQ(Content(file_), "y");
}

}  // namespace
