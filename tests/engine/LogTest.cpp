// The platform log keeps every line with the switch state it was written under.
#include <gtest/gtest.h>

#include "engine/Log.h"

namespace {

TEST(Log, LinesCarryTheSwitchStateAndCapturesSeeThemAll) {
    engine::LogCapture log;
    engine::Log::SetEnabled(true);
    engine::Log::Info("one");
    engine::Log::SetEnabled(false);
    // This line is written while the switch is off. It is still captured, with enabled false, so
    // Lines() holds three entries while Visible() holds two, "one" and "three".
    engine::Log::Warning("two");
    engine::Log::SetEnabled(true);
    engine::Log::Error("three");
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Lines()[0].enabled);
    EXPECT_FALSE(log.Lines()[1].enabled);
    EXPECT_EQ(log.Visible().size(), 2u);
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "two"));
    // Has() must match level and text on the same line: "two" exists, but as a warning.
    EXPECT_FALSE(log.Has(engine::LogLevel::Info, "two"));
}

TEST(Log, CaptureEndsWithItsScope) {
    engine::LogCapture outer;
    {
        // Both captures are live here, so "inside" reaches each of them. "after" is written once
        // inner is gone, which leaves outer with two lines.
        engine::LogCapture inner;
        engine::Log::Info("inside");
        EXPECT_EQ(inner.Lines().size(), 1u);
    }
    engine::Log::Info("after");
    EXPECT_EQ(outer.Lines().size(), 2u);
}

}  // namespace
