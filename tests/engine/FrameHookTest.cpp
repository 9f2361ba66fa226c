// Frame hooks: phases run their hooks in the order added, and a hook may add
// or remove hooks while its phase runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "support/EngineFixture.h"

namespace {

using engine::FrameHook;

class FrameHookTest : public testsupport::EngineTest {};

// Each case makes one change from inside hook a and compares two frames. A removal counts at once
// for hooks not yet reached, even in a later phase, while an added hook waits for the next run of
// its phase. So "abced" has e after c, at the end of Skeletons, but before d, which belongs to
// Draw.
TEST_F(FrameHookTest, ChangesDuringAPhaseApplyFromItsNextRun) {
    // Hooks a, b, c on Skeletons, d on Draw; `act` runs inside a, once.
    struct Case {
        const char* name;
        std::function<void(engine::Engine&, std::vector<int>& ids, std::vector<std::string>& heard)> act;
        std::string firstFrame;
        std::string secondFrame;
    };
    const std::vector<Case> cases = {
        {"nothing", [](auto&, auto&, auto&) {}, "abcd", "abcd"},
        {"removing a later hook", [](engine::Engine& e, auto& ids, auto&) { e.RemoveHook(ids[2]); }, "abd",
         "abd"},
        {"removing itself", [](engine::Engine& e, auto& ids, auto&) { e.RemoveHook(ids[0]); }, "abcd", "bcd"},
        {"removing a hook of another phase", [](engine::Engine& e, auto& ids, auto&) { e.RemoveHook(ids[3]); },
         "abc", "abc"},
        {"adding one to the running phase",
         [](engine::Engine& e, auto&, auto& heard) {
             e.AddHook(FrameHook::Skeletons, [&heard] { heard.push_back("e"); });
         },
         "abcd", "abced"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Hooks hold references to this iteration's locals, so each case needs an engine without
        // the hooks of the one before.
        MakeEngine();
        std::vector<std::string> heard;
        std::vector<int> ids;
        // Limits the change to the first frame, so the second shows the effect of a single change.
        bool once = true;
        ids.push_back(eng().AddHook(FrameHook::Skeletons, [&] {
            heard.push_back("a");
            if (once) {
                once = false;
                c.act(eng(), ids, heard);
            }
        }));
        ids.push_back(eng().AddHook(FrameHook::Skeletons, [&] { heard.push_back("b"); }));
        ids.push_back(eng().AddHook(FrameHook::Skeletons, [&] { heard.push_back("c"); }));
        ids.push_back(eng().AddHook(FrameHook::Draw, [&] { heard.push_back("d"); }));
        for (int id : ids) EXPECT_NE(id, 0);
        // Runs one frame and joins the labels heard into a string, such as "abcd"; clearing first
        // keeps the frames apart.
        auto frame = [&] {
            heard.clear();
            Frames(1);
            std::string out;
            for (auto& h : heard) out += h;
            return out;
        };
        EXPECT_EQ(frame(), c.firstFrame);
        EXPECT_EQ(frame(), c.secondFrame);
    }
}

}  // namespace
