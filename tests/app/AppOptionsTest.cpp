// The command line: the scripted clicks and timed pictures, and the clear
// error a malformed value gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppOptions.h"

namespace appoptionstest {

// The two options alternate here, so each list has to collect its own values in command-line
// order. Neither is sorted by time: the click at 2.5 stays before the one at 0, and the picture at
// 3 before the one at 1.25.
TEST(AppOptionsTest, ClicksAndPicturesAreReadInOrder) {
    const AppOptions o = ParseAppOptions(
        {"--click", "270,480@2.5", "--picture", "3:a.png", "--click", "0,8192@0", "--picture", "1.25:dir/b.png"});
    ASSERT_EQ(o.error, "");
    // A wrong count ends the test here, before the indexing below could read past the end.
    ASSERT_EQ(o.clicks.size(), 2u);
    EXPECT_EQ(o.clicks[0].x, 270);
    EXPECT_EQ(o.clicks[0].y, 480);
    EXPECT_DOUBLE_EQ(o.clicks[0].seconds, 2.5);
    EXPECT_EQ(o.clicks[1].x, 0);
    // 8192 is accepted as a coordinate, while the refusal cases below include 9000.
    EXPECT_EQ(o.clicks[1].y, 8192);
    EXPECT_DOUBLE_EQ(o.clicks[1].seconds, 0);
    ASSERT_EQ(o.pictures.size(), 2u);
    EXPECT_DOUBLE_EQ(o.pictures[0].seconds, 3);
    EXPECT_EQ(o.pictures[0].file, "a.png");
    EXPECT_DOUBLE_EQ(o.pictures[1].seconds, 1.25);
    EXPECT_EQ(o.pictures[1].file, "dir/b.png");
}

// Each case passes a single bad option and compares the whole message, so any rewording in the
// parser must be repeated in this table. Besides missing parts, it covers separators in the wrong
// order, a negative coordinate or time, and inf and nan, which standard number parsing would
// accept.
TEST(AppOptionsTest, MalformedValuesAreRefusedWithTheirText) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--click", "270,480"}, "--click takes X,Y@SECONDS (a window point and a game time), got '270,480'"},
        {{"--click", "270@1,480"}, "--click takes X,Y@SECONDS (a window point and a game time), got '270@1,480'"},
        {{"--click", "-1,4@1"}, "--click takes X,Y@SECONDS (a window point and a game time), got '-1,4@1'"},
        {{"--click", "1,9000@1"}, "--click takes X,Y@SECONDS (a window point and a game time), got '1,9000@1'"},
        {{"--click", "1,2@-3"}, "--click takes X,Y@SECONDS (a window point and a game time), got '1,2@-3'"},
        {{"--click", "1,2@inf"}, "--click takes X,Y@SECONDS (a window point and a game time), got '1,2@inf'"},
        {{"--click"}, "--click needs a value"},
        {{"--picture", "3"}, "--picture takes SECONDS:FILE, got '3'"},
        {{"--picture", "3:"}, "--picture takes SECONDS:FILE, got '3:'"},
        {{"--picture", "x:a.png"}, "--picture takes SECONDS:FILE, got 'x:a.png'"},
        {{"--seconds", "nan"}, "--seconds takes a number of seconds, got 'nan'"},
    };
    for (const auto& c : cases) {
        const AppOptions o = ParseAppOptions(c.args);
        EXPECT_EQ(o.error, c.error) << c.args[0];
        // A refused value must leave no half-read entry in either list.
        EXPECT_TRUE(o.clicks.empty());
        EXPECT_TRUE(o.pictures.empty());
    }
}

}  // namespace appoptionstest
