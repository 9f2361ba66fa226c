#include "framework/util/Utility.h"

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Component.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/net/Net.h"
#include "engine/net/SimulatedNetwork.h"
#include "support/EngineFixture.h"

using AFramework::Utility;
using engine::DateTime;
using engine::Vec2;
using engine::Vec3;

namespace {

// ---- Time texts and values -------------------------------------------------

TEST(UtilityTimeFormat, RoundsUpAndPrintsTwoDigitsAtLeast) {
    struct Case {
        float seconds;
        const char* text;
    };
    // A started second counts as a full one: 3600 + 120 + 5.1 is 3725.1 s, which goes up to 3726
    // and reads 01:02:06, while 59.2 becomes 60 and carries into the minutes. Rounding -0.5 up
    // gives zero, so no sign is printed. Hours are not wrapped into days, so 360000 s reads
    // 100:00:00.
    const std::vector<Case> cases = {
        {3600 + 120 + 5.1f, "01:02:06"},
        {0, "00:00:00"},
        {100 * 3600, "100:00:00"},
        {59.2f, "00:01:00"},
        {59, "00:00:59"},
        {0.001f, "00:00:01"},
        {-0.5f, "00:00:00"},
        {86399, "23:59:59"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(Utility::TimeFormat(c.seconds), c.text);
    }
}

TEST(UtilityLerp, IsNotClamped) {
    struct Case {
        float a, b, t, expected;
    };
    // The result is a + (b - a) * t for t outside 0..1 too: from 10 to 0 with t = -1 it is 10 +
    // (-10) * (-1) = 20, and from 0 to 10 with t = 1.5 it runs past the end to 15.
    const std::vector<Case> cases = {{0, 10, 0.5f, 5}, {0, 10, 1.5f, 15}, {10, 0, -1, 20}, {-4, 4, 0.25f, -2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(Utility::Lerp(c.a, c.b, c.t), c.expected);
    }
}

class UtilityEngineTest : public testsupport::EngineTest {};

TEST_F(UtilityEngineTest, CurrentTimeComesFromTheUtcClock) {
    auto& clock = eng().device().clock();
    clock.SetZoneOffsetMinutes(7 * 60);  // local time must not leak in
    // A whole second as the base, so the ticks added below are exactly the part past the second. A
    // tick is 100 ns, hence 1'234'567 ticks are 123.4567 ms.
    const DateTime now = DateTime::FromParts(2024, 3, 5, 13, 45, 10);
    clock.SetNow(DateTime(now.ticks() + 1'234'567));  // 123.4567 ms past the second
    EXPECT_EQ(Utility::GetCurrentTime(), DateTime(now.ticks() + 1'234'567));
    // The date is the same day at midnight; the 13:45:10 and the fraction are cut off.
    EXPECT_EQ(Utility::GetCurrentDate(), DateTime::FromParts(2024, 3, 5));
    // The value keeps the fraction below one millisecond, so what is left after floor() is the
    // .4567 of 123.4567 ms.
    const double ms = Utility::GetCurrentTimeMillisecond();
    // Doubles this far from year one resolve about 0.008 ms.
    EXPECT_NEAR(ms - std::floor(ms), 0.4567, 0.01);
    // Seconds and milliseconds come from separate calls, and a double near 6.4e10 seconds has
    // steps of about 0.0076 ms, so the two agree only within a tolerance.
    EXPECT_NEAR(Utility::GetCurrentTimeSecond() * 1000.0, ms, 0.05);
}

TEST_F(UtilityEngineTest, TimeSpansAreCountedFromYearOne) {
    struct Case {
        DateTime at;
        double milliseconds;
    };
    // Midnight on 1 January of year 1 is zero. One second later gives 1000 ms, the next day
    // 86'400'000 ms, and the start of year 2 gives 365 days because year 1 is not a leap year.
    const std::vector<Case> cases = {
        {DateTime::FromParts(1, 1, 1, 0, 0, 1), 1000.0},
        {DateTime::FromParts(1, 1, 2), 86'400'000.0},
        {DateTime::FromParts(2, 1, 1), 365.0 * 86'400'000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.at.ToText());
        eng().device().clock().SetNow(c.at);
        EXPECT_DOUBLE_EQ(Utility::GetCurrentTimeMillisecond(), c.milliseconds);
        EXPECT_DOUBLE_EQ(Utility::GetCurrentTimeSecond(), c.milliseconds / 1000.0);
    }
}

// ---- Version number -----------------------------------------------------------

TEST_F(UtilityEngineTest, VersionPiecesWeighByPosition) {
    struct Case {
        const char* version;
        int number;
    };
    // The last piece counts once, the one before it ten times, the next a hundred times, and the
    // products are added. "1.0.15" is 100 + 0 + 15 = 115, and "1.10" is 10 + 10 = 20, so a piece
    // above 9 spills into its neighbour's place and different versions can share a number. The
    // weight depends on how many pieces there are: "7" is 7, not 700. Blanks around the text do no
    // harm.
    const std::vector<Case> cases = {
        {"1.2.3", 123}, {"2.1", 21}, {"1.0.15", 115}, {"7", 7}, {"1.10", 20}, {"0.0.0", 0}, {" 1.2 ", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        MakeEngine();  // a fresh engine computes its own number
        eng().device().SetAppVersion(c.version);
        EXPECT_EQ(Utility::GetVersionNumber(), c.number);
    }
}

TEST_F(UtilityEngineTest, VersionIsComputedOncePerEngine) {
    eng().device().SetAppVersion("1.2.3");
    EXPECT_EQ(Utility::GetVersionNumber(), 123);
    // The number was already computed for this engine, so the new text has no effect on the next
    // call.
    eng().device().SetAppVersion("9.9.9");
    EXPECT_EQ(Utility::GetVersionNumber(), 123);

    // A restart (often at the same address) must not see the old number.
    MakeEngine();
    eng().device().SetAppVersion("9.9.9");
    EXPECT_EQ(Utility::GetVersionNumber(), 999);
}

TEST_F(UtilityEngineTest, VersionPieceThatIsNotAnIntegerThrows) {
    // The bad pieces come in several kinds: letters or a suffix ("x", "2-beta"), empty pieces
    // (between two dots, after a last dot, or the whole text), a sign without digits, and a number
    // too large for a 32-bit int.
    for (const char* version : {"1.x.3", "1..2", "", "1.2.", "1.2-beta", "1.+", "1.99999999999"}) {
        SCOPED_TRACE(version);
        MakeEngine();
        eng().device().SetAppVersion(version);
        // std::logic_error is the common base of std::invalid_argument and std::out_of_range, so
        // the check holds for a malformed piece as well as for one that is out of range.
        EXPECT_THROW(Utility::GetVersionNumber(), std::logic_error);
        // Nothing half-computed is kept: the next call reads the version again.
        EXPECT_THROW(Utility::GetVersionNumber(), std::logic_error);
        // After two failed calls on the same engine a good version is still picked up: 3 * 10 + 4
        // = 34. Had a failure been stored as the result, this would not work.
        eng().device().SetAppVersion("3.4");
        EXPECT_EQ(Utility::GetVersionNumber(), 34);
    }
}

// ---- Device id and save folder --------------------------------------------------

TEST_F(UtilityEngineTest, DeviceIdAndSavePathFollowTheRunningEngine) {
    const std::string id = Utility::GetUDID();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id, eng().device().UniqueId());
    EXPECT_EQ(Utility::GetUDID(), id);
    // The save path is the data folder with a slash added at the end, so a file name can be
    // appended directly.
    EXPECT_EQ(Utility::GetSavePath(), eng().dataFolder().string() + "/");

    {
        // A second engine on another folder has its own id and folder...
        const auto otherFolder = folder_ / "other";
        // Constructing the engine is enough to make it the one the static helpers read. It lives
        // until the end of this block, and the checks after the block rely on its destruction to
        // bring the first engine back.
        engine::Engine other(engine::EngineOptions{otherFolder, testsupport::SourceAssets()});
        EXPECT_EQ(Utility::GetSavePath(), otherFolder.string() + "/");
        EXPECT_NE(Utility::GetUDID(), id);
        EXPECT_EQ(Utility::GetUDID(), other.device().UniqueId());
    }
    // ...and once it is gone the first engine's values come back.
    EXPECT_EQ(Utility::GetUDID(), id);
    EXPECT_EQ(Utility::GetSavePath(), eng().dataFolder().string() + "/");

    // The id is kept per data folder, so a restart on the same folder keeps it.
    MakeEngine();
    EXPECT_EQ(Utility::GetUDID(), id);
}

// ---- Network ----------------------------------------------------------------

TEST_F(UtilityEngineTest, HasInternetIsFalseOnlyWhenNotReachable) {
    struct Case {
        engine::Reachability reachability;
        bool expected;
    };
    // A mobile data connection counts as internet just like a local network; the kind of
    // connection makes no difference to the result.
    const std::vector<Case> cases = {
        {engine::Reachability::NotReachable, false},
        {engine::Reachability::ViaCarrierDataNetwork, true},
        {engine::Reachability::ViaLocalAreaNetwork, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.reachability));
        eng().device().SetReachability(c.reachability);
        EXPECT_EQ(Utility::HasInternet(), c.expected);
    }
}

TEST_F(UtilityEngineTest, DelayHasInternetTestsAtMostOnceEveryThreeSeconds) {
    eng().device().SetReachability(engine::Reachability::NotReachable);
    EXPECT_FALSE(Utility::DelayHasInternet());  // the first call always tests

    // The network is back at once, but the result of the first test is still kept, so a change
    // made here can only show after the three seconds have run out.
    eng().device().SetReachability(engine::Reachability::ViaLocalAreaNetwork);
    Frames(174);  // 2.9 s
    EXPECT_FALSE(Utility::DelayHasInternet());  // the kept result, not the network's

    // Together with the 174 frames before, 186 frames at 60 per second make 3.1 s since the first
    // test, so the next call tests again and finds the network.
    Frames(12);  // 3.1 s
    EXPECT_TRUE(Utility::DelayHasInternet());
    // The second test started a new three-second span. No frame passes before the next call, so it
    // still returns the kept true although the network is gone.
    eng().device().SetReachability(engine::Reachability::NotReachable);
    EXPECT_TRUE(Utility::DelayHasInternet());
}

TEST_F(UtilityEngineTest, DelayHasInternetCountsRealTimeNotScaledTime) {
    EXPECT_TRUE(Utility::DelayHasInternet());
    eng().device().SetReachability(engine::Reachability::NotReachable);
    // At half speed the two clocks drift apart. If the wait were counted in game time, the 1.55 s
    // would be too short and the kept true would come back.
    eng().clock().SetTimeScale(0.5f);
    Frames(186);  // 3.1 s of real time, 1.55 s of game time
    EXPECT_FALSE(Utility::DelayHasInternet());
}

TEST_F(UtilityEngineTest, DelayHasInternetStartsFreshOnANewEngine) {
    EXPECT_TRUE(Utility::DelayHasInternet());
    // No frames run after the restart, so the three seconds cannot have passed. The false below
    // can only come from a new test, which shows that the kept result does not outlive its engine.
    MakeEngine();
    eng().device().SetReachability(engine::Reachability::NotReachable);
    EXPECT_FALSE(Utility::DelayHasInternet());
}

TEST_F(UtilityEngineTest, LocalAddressIsTheHostNamesFirstIpv4) {
    using Family = engine::net::HostAddress::Family;
    struct Case {
        const char* name;
        std::vector<engine::net::HostAddress> addresses;
        std::string expected;
    };
    // The order of the list decides among the IPv4 entries, and IPv6 entries are passed over
    // wherever they stand. A host that is known but has no IPv4 address gives an empty text, not
    // an error.
    const std::vector<Case> cases = {
        {"IPv6 first", {{Family::IPv6, "fe80::1"}, {Family::IPv4, "192.168.1.20"}, {Family::IPv4, "10.0.0.2"}},
         "192.168.1.20"},
        {"IPv6 only", {{Family::IPv6, "fe80::1"}}, ""},
        {"no address", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::net::Net::Sim().SetThisHostName("squad-box");
        engine::net::Net::Sim().SetHostAddresses("squad-box", c.addresses);
        EXPECT_EQ(Utility::GetLocalIPAddress(), c.expected);
    }
    // Unlike the "no address" case, this name has no entry in the simulated network, so the
    // look-up itself fails and the failure reaches the caller as an exception.
    engine::net::Net::Sim().SetThisHostName("unknown-box");
    EXPECT_THROW(Utility::GetLocalIPAddress(), std::runtime_error) << "a failed look-up throws";
}

// ---- Texts ------------------------------------------------------------------

TEST(UtilityUrlFilename, TakesThePartAfterTheLastSlashBeforeTheQuery) {
    struct Case {
        std::optional<std::string_view> url;
        std::optional<std::string> name;
    };
    // The query is cut off before the last slash is searched for: "a/b?c/d" gives "b", and
    // "c.png?x=a/b" has no slash left, so there is no name. No slash at all gives nullopt, while a
    // slash at the very end gives an empty name; callers can tell the two apart.
    const std::vector<Case> cases = {
        {"a/b/c.png?x=1", "c.png"},
        {"c.png", std::nullopt},
        {"a/b/", ""},
        {std::nullopt, std::nullopt},
        {"https://host/p/file.csv", "file.csv"},
        {"a/b?c/d", "b"},
        {"c.png?x=a/b", std::nullopt},
        {"/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url ? std::string(*c.url) : "<none>");
        EXPECT_EQ(Utility::GetUrlFilename(c.url), c.name);
    }
}

// Supplies its text through a ToString() method, so a test case can feed in whatever text it
// likes.
struct NamedRecord {
    std::string text;
    std::string ToString() const { return text; }
};

// Has no ToString(); its text comes from the stream operator below, the other way a type can offer
// a text form.
struct StreamedRecord {
    int count = 3;
};
std::ostream& operator<<(std::ostream& os, const StreamedRecord& r) { return os << "{ count = " << r.count << " }"; }

TEST(UtilityParameterName, SlowReadsTheTextForm) {
    struct Case {
        const char* text;
        const char* name;
    };
    // Braces at both ends are stripped first, the rest is cut at the first '=', and then blanks
    // are trimmed. "{{ total = {x = 1} }}" becomes " total = {x = 1} ", then " total ", then
    // "total". Without a '=' the whole remaining text is the name, as in "{ solo }". In the last
    // row the leading tab shields the opening brace from the first step, so the brace is still
    // there after the trim.
    const std::vector<Case> cases = {
        {"{ count = 3 }", "count"},
        {"{{ total = {x = 1} }}", "total"},
        {"{ solo }", "solo"},
        {"plain", "plain"},
        {"", ""},
        {"\t{ a=b=c }", "{ a"},  // braces behind a blank stay; blanks go after the cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utility::GetParameterNameSlow(NamedRecord{c.text}), c.name);
    }
    EXPECT_EQ(Utility::GetParameterNameSlow(StreamedRecord{}), "count");
    // A null pointer and an empty optional both count as no value and give an empty name instead
    // of an error. A filled shared_ptr is looked through to the record it holds.
    const NamedRecord* missing = nullptr;
    EXPECT_EQ(Utility::GetParameterNameSlow(missing), "");
    EXPECT_EQ(Utility::GetParameterNameSlow(std::optional<NamedRecord>{}), "");
    EXPECT_EQ(Utility::GetParameterNameSlow(std::make_shared<NamedRecord>(NamedRecord{"{ hp = 1 }"})), "hp");
}

// The fast variant reads names from this static list and not from the object's text form. The
// order of the list matters, since only its first entry is used.
struct TwoProperties {
    static std::vector<std::string> PropertyNames() { return {"count", "label"}; }
};
struct NoProperties {
    static std::vector<std::string> PropertyNames() { return {}; }
};

TEST(UtilityParameterName, FastTakesTheFirstPropertyName) {
    EXPECT_EQ(Utility::GetParameterNameFast(TwoProperties{}), "count");
    // A null pointer gives an empty name even though the static list could be read without an
    // object.
    const TwoProperties* missing = nullptr;
    EXPECT_EQ(Utility::GetParameterNameFast(missing), "");
    // A type without properties has no first name to return; this is reported as an exception,
    // unlike the missing object above.
    EXPECT_THROW(Utility::GetParameterNameFast(NoProperties{}), std::out_of_range);
}

// ---- Math -------------------------------------------------------------------

TEST(UtilityNormalizeFloat, RoundsToDecimalsWithTiesToEven) {
    struct Case {
        float value;
        int decimals;
        float expected;
    };
    // The value is scaled by a power of ten, rounded to an integer and scaled back. A tie goes to
    // the even neighbour: 0.125 becomes 12.5, then 12, then 0.12, while 0.375 becomes 37.5, then
    // 38, then 0.38. The tie rows use values that binary floats hold exactly, otherwise they would
    // not be ties. In the last row 3e9 exceeds the largest 32-bit int, 2147483647, which as a
    // float is 2147483648.
    const std::vector<Case> cases = {
        {0.125f, 2, 0.12f}, {0.375f, 2, 0.38f}, {2.5f, 0, 2.0f},     {3.5f, 0, 4.0f},
        {-2.5f, 0, -2.0f},  {-0.25f, 1, -0.2f}, {1.23456f, 3, 1.235f}, {1234.5f, 0, 1234.0f},
        {7.0f, 0, 7.0f},    {-1.26f, 1, -1.3f},
        {3e9f, 0, 2147483648.0f},  // the integer step saturates instead of overflowing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.value << " to " << c.decimals);
        EXPECT_EQ(Utility::NormalizeFloat(c.value, c.decimals), c.expected);
    }
}

TEST(UtilityAngles, SignedAngleFollowsTheNormal) {
    struct Case {
        Vec3 a, b, n;
        float degrees;
    };
    const Vec3 up{0, 1, 0};
    // The sign is that of the dot product of n with the cross product of a and b. For (1,0,0) and
    // (0,0,1) the cross product is (0,-1,0), which points against up, so the angle is -90.
    // Flipping the normal flips the sign, as the two 45 degree rows show. Opposite vectors have a
    // zero cross product and count as positive, giving 180. A zero vector has no direction and
    // gives 0.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 0, 1}, up, -90},
        {{1, 0, 0}, {0, 0, -1}, up, 90},
        {{0, 0, 0}, {1, 0, 0}, up, 0},
        {{1, 0, 0}, {0, 0, 0}, up, 0},
        {{1, 0, 0}, {-1, 0, 0}, up, 180},
        {{1, 0, 0}, {1, 1, 0}, {0, 0, 1}, 45},
        {{1, 0, 0}, {1, 1, 0}, {0, 0, -1}, -45},
        {{2, 0, 0}, {0, 3, 0}, {0, 0, 0}, 90},  // s = 0 counts as positive
        {{1e-9f, 0, 0}, {0, 1e-9f, 0}, {0, 0, 1}, 0},  // too short to have an angle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.degrees);
        EXPECT_NEAR(Utility::SignedAngleBetween(c.a, c.b, c.n), c.degrees, 1e-3);
    }
    // This variant takes no normal and gives the same signs as the table's rows with up as the
    // normal.
    EXPECT_NEAR(Utility::AngleInDeg({1, 0, 0}, {0, 0, -1}), 90, 1e-3);
    EXPECT_NEAR(Utility::AngleInDeg({1, 0, 0}, {0, 0, 1}), -90, 1e-3);
}

TEST(UtilityAngles, NearlyParallelVectorsGiveZeroNotNaN) {
    const Vec3 a{0.1f, 0.2f, 0.3f};
    // Rounding can push the computed cosine of two parallel vectors slightly above 1, where acos
    // returns NaN. The factors give several different roundings of the same direction.
    for (float k : {3.0f, 7.0f, 0.3f, 11.0f}) {
        SCOPED_TRACE(k);
        const float angle = Utility::SignedAngleBetween(a, a * k, {0, 1, 0});
        EXPECT_FALSE(std::isnan(angle));
        // The tolerance is wide because acos is steep near 1: a cosine that is off by only 6e-8
        // already means an angle of about 0.02 degrees.
        EXPECT_NEAR(angle, 0, 0.05);
    }
}

// A camera that records the world point it was asked to project.
struct RecordingCamera {
    Vec3 pos;
    Vec3 fwd;
    // Mutable because WorldToScreenPoint is const yet has to note its argument.
    mutable Vec3 asked;
    Vec3 position() const { return pos; }
    Vec3 forward() const { return fwd; }
    Vec3 WorldToScreenPoint(Vec3 p) const {
        asked = p;
        // Scaling by ten makes screen values differ from world values, so the test can tell that
        // the result is the camera's answer and not the point itself.
        return {p.x * 10, p.y * 10, p.z};
    }
};

TEST(UtilityProjection, PointsBehindTheCameraAreMovedInFront) {
    struct Case {
        const char* what;
        Vec3 camera, forward, point, projected;
    };
    // A point behind the camera moves along the view direction by 1.01 times its depth, ending
    // slightly in front while its sideways offset stays. From z = -20 with the camera at -10 the
    // depth is 10, so z becomes -20 + 10.1 = -9.9; in the last row x becomes -5 + 5.05 = 0.05. A
    // point exactly in the camera's plane has depth 0 and stays where it is.
    const std::vector<Case> cases = {
        {"in front", {0, 0, -10}, {0, 0, 1}, {1, 2, 5}, {1, 2, 5}},
        {"behind", {0, 0, -10}, {0, 0, 1}, {1, 2, -20}, {1, 2, -9.9f}},
        {"in the plane", {0, 0, -10}, {0, 0, 1}, {1, 2, -10}, {1, 2, -10}},
        {"behind, looking along x", {0, 0, 0}, {1, 0, 0}, {-5, 3, 0}, {0.05f, 3, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingCamera cam{c.camera, c.forward, {}};
        const Vec2 screen = Utility::WorldToScreenPointProjected(cam, c.point);
        EXPECT_NEAR(cam.asked.x, c.projected.x, 1e-4);
        EXPECT_NEAR(cam.asked.y, c.projected.y, 1e-4);
        EXPECT_NEAR(cam.asked.z, c.projected.z, 1e-4);
        EXPECT_NEAR(screen.x, cam.asked.x * 10, 1e-3);
        EXPECT_NEAR(screen.y, cam.asked.y * 10, 1e-3);
    }
}

// ---- Box mesh ---------------------------------------------------------------

TEST(UtilityCreateCube, CornersAndFirstTrianglesAreInPlace) {
    const engine::Mesh mesh = Utility::CreateCube({2, 2, 2}, false);
    // Six faces with four corners each make 24 vertices, and two triangles per face make 36
    // indices. The eight corners of the box are not shared between faces, because each face needs
    // its own normal and texture coordinates there.
    ASSERT_EQ(mesh.vertices.size(), 24u);
    ASSERT_EQ(mesh.triangles.size(), 36u);
    ASSERT_EQ(mesh.normals.size(), 24u);
    ASSERT_EQ(mesh.uv.size(), 24u);
    // The box is centred on the origin, so a size of 2 puts the corners at -1 and 1.
    EXPECT_EQ(mesh.vertices[0], Vec3(-1, -1, 1));
    // With b as a face's first vertex, its triangles are (b+3, b+1, b) and (b+3, b+2, b+1). Here b
    // is 0.
    EXPECT_EQ((std::vector<int>(mesh.triangles.begin(), mesh.triangles.begin() + 3)), (std::vector<int>{3, 1, 0}));
    EXPECT_EQ((std::vector<int>(mesh.triangles.begin() + 3, mesh.triangles.begin() + 6)),
              (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(mesh.triangles[35], 21);  // the last face's (b+3, b+2, b+1) with b = 20
}

TEST(UtilityCreateCube, FacesLieOnTheirPlanesAndFaceOutwards) {
    // Three different lengths, so that a mix-up of two axes shows; the half sizes are 1, 2 and 3.
    const Vec3 size{2, 4, 6};
    const engine::Mesh mesh = Utility::CreateCube(size, true);
    // The order is the face order of the mesh: face f owns vertices 4f to 4f+3 and indices 6f to
    // 6f+5. Reordering the faces in CreateCube means reordering this list too.
    const std::vector<Vec3> normals = {{0, -1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<Vec2> uv = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        const Vec3 n = normals[f];
        // The normal has a single non-zero component, so the sum picks the half size along that
        // axis: for (0,-1,0) it is 4 / 2 = 2.
        const float half = std::fabs(n.x) * size.x / 2 + std::fabs(n.y) * size.y / 2 + std::fabs(n.z) * size.z / 2;
        for (int k = 0; k < 4; ++k) {
            const int v = 4 * f + k;
            EXPECT_EQ(mesh.normals[v], n);
            EXPECT_EQ(mesh.uv[v], uv[k]);
            EXPECT_FLOAT_EQ(Vec3::Dot(mesh.vertices[v], n), half);  // on the face's plane
            EXPECT_EQ(std::fabs(mesh.vertices[v].x), 1.0f);
            EXPECT_EQ(std::fabs(mesh.vertices[v].y), 2.0f);
            EXPECT_EQ(std::fabs(mesh.vertices[v].z), 3.0f);
        }
        // Four distinct corners per face.
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j) EXPECT_NE(mesh.vertices[4 * f + i], mesh.vertices[4 * f + j]);
        // Both triangles of the face use its own vertices and wind the same way.
        for (int t = 0; t < 2; ++t) {
            // Points at the first of three consecutive indices; for the last face and its second
            // triangle that is 6 * 5 + 3 = 33, so the reads end at 35, the last index.
            const int* tri = &mesh.triangles[6 * f + 3 * t];
            for (int k = 0; k < 3; ++k) {
                EXPECT_GE(tri[k], 4 * f);
                EXPECT_LT(tri[k], 4 * f + 4);
            }
            const Vec3 a = mesh.vertices[tri[0]], b = mesh.vertices[tri[1]], c = mesh.vertices[tri[2]];
            // The cross product of two edges points to the side the corner order winds around. A
            // positive dot product with the normal means it points outwards; swapping two indices
            // of a triangle would turn it negative.
            EXPECT_GT(Vec3::Dot(Vec3::Cross(b - a, c - a), n), 0);
        }
    }
}

// ---- Delayed call -----------------------------------------------------------

struct Host : engine::Component {};

TEST_F(UtilityEngineTest, DelayedCallRunsOnceAfterScaledTime) {
    auto* host = eng().world().CreateObject("host")->AddComponent<Host>();
    int calls = 0;
    // The callback holds a reference to calls, which works because frames run only inside this
    // test, while the variable is alive.
    host->StartSequence("Delay", Utility::CRDelayFunction(1.0f, [&] { ++calls; }));
    Frames(54);  // 0.9 s
    EXPECT_EQ(calls, 0);
    // 62 frames in all are about 1.03 s, just past the delay.
    Frames(8);
    EXPECT_EQ(calls, 1);
    // Another full delay goes by to show that the call is not repeated.
    Frames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(host->RunningSequences("Delay"), 0);
}

TEST_F(UtilityEngineTest, DelayedCallWaitsWhileTimeStands) {
    auto* host = eng().world().CreateObject("host")->AddComponent<Host>();
    int calls = 0;
    // Set before the sequence starts, so none of its wait can pass. The 120 frames are 2 s of real
    // time, four times the delay, but no game time.
    eng().clock().SetTimeScale(0);
    host->StartSequence(Utility::CRDelayFunction(0.5f, [&] { ++calls; }));
    Frames(120);
    EXPECT_EQ(calls, 0);
    eng().clock().SetTimeScale(1);
    // 40 frames are about 0.67 s, enough for the whole 0.5 s delay, which had not begun to run
    // down.
    Frames(40);
    EXPECT_EQ(calls, 1);
}

TEST_F(UtilityEngineTest, DelayedCallWithoutCallbackJustEnds) {
    auto* host = eng().world().CreateObject("host")->AddComponent<Host>();
    host->StartSequence("Delay", Utility::CRDelayFunction(0.1f, {}));
    // 12 frames are 0.2 s, twice the delay. With nothing to call, the sequence must still finish
    // and disappear from the host's running ones.
    Frames(12);
    EXPECT_EQ(host->RunningSequences("Delay"), 0);
}

TEST_F(UtilityEngineTest, DelayedCallEndsWithItsOwnersObject) {
    auto* go = eng().world().CreateObject("host");
    auto* host = go->AddComponent<Host>();
    int calls = 0;
    host->StartSequence(Utility::CRDelayFunction(0.2f, [&] { ++calls; }));
    // Switching the object off is enough to end the sequence; the object is not destroyed. The 30
    // frames after it are 0.5 s, well past the 0.2 s delay.
    go->SetActive(false);
    Frames(30);
    EXPECT_EQ(calls, 0);
}

// ---- Components and rectangles -----------------------------------------------

struct Stats : engine::Component {
    int health = 0;
    float speed = 0;
    std::string label;
    // Copies the fields declared in Stats and nothing of the Component base, so the copy keeps
    // belonging to its own object. A field added to Stats has to be added here as well.
    void CopyStateFrom(const Stats& other) {
        health = other.health;
        speed = other.speed;
        label = other.label;
    }
};

TEST_F(UtilityEngineTest, CopyComponentAddsOrReusesTheDestinationsComponent) {
    auto* source = eng().world().CreateObject("source")->AddComponent<Stats>();
    source->health = 40;
    source->speed = 2.5f;
    source->label = "tank";

    auto* bare = eng().world().CreateObject("bare");
    Stats* added = Utility::CopyComponent(*source, *bare);
    ASSERT_NE(added, nullptr);
    // The returned pointer is the component now attached to the object, not a detached copy.
    EXPECT_EQ(added, bare->GetComponent<Stats>());
    EXPECT_EQ(added->health, 40);
    EXPECT_EQ(added->speed, 2.5f);
    EXPECT_EQ(added->label, "tank");
    EXPECT_EQ(added->name(), "bare");  // the object's name is not copied

    auto* holder = eng().world().CreateObject("holder");
    Stats* existing = holder->AddComponent<Stats>();
    Stats* reused = Utility::CopyComponent(*source, *holder);
    EXPECT_EQ(reused, existing);
    // The pointer check alone would miss a second component added next to the first; the count
    // rules that out.
    EXPECT_EQ(holder->GetComponents<Stats>().size(), 1u);
    EXPECT_EQ(reused->label, "tank");
}

// Offers the getters and setters that the copy helper uses, and notes each setter call by name, so
// the test can see the order of writes as well as the final values.
struct RecordingRect {
    Vec2 min, max, pos, size;
    std::vector<std::string> writes;
    Vec2 anchorMin() const { return min; }
    Vec2 anchorMax() const { return max; }
    Vec2 anchoredPosition() const { return pos; }
    Vec2 sizeDelta() const { return size; }
    void SetAnchorMin(Vec2 v) { min = v; writes.push_back("anchorMin"); }
    void SetAnchorMax(Vec2 v) { max = v; writes.push_back("anchorMax"); }
    void SetAnchoredPosition(Vec2 v) { pos = v; writes.push_back("anchoredPosition"); }
    void SetSizeDelta(Vec2 v) { size = v; writes.push_back("sizeDelta"); }
};

TEST(UtilityCopyRect, CopiesAnchorsThenPositionThenSize) {
    const RecordingRect from{{0.1f, 0.2f}, {0.9f, 0.8f}, {5, -5}, {100, 50}, {}};
    RecordingRect to{};
    Utility::CopyRectTransform(from, to);
    // Comparing the whole list checks the order and also that each setter ran exactly once.
    EXPECT_EQ(to.writes, (std::vector<std::string>{"anchorMin", "anchorMax", "anchoredPosition", "sizeDelta"}));
    EXPECT_EQ(to.min, from.min);
    EXPECT_EQ(to.max, from.max);
    EXPECT_EQ(to.pos, from.pos);
    EXPECT_EQ(to.size, from.size);
}

// ---- Generic helpers -----------------------------------------------------------

TEST(UtilityGeneric, GetValueOrDefaultOnMaps) {
    const std::map<std::string, int> ordered{{"a", 1}, {"b", 0}};
    EXPECT_EQ(Utility::GetValueOrDefault(ordered, std::string("a"), -1), 1);
    EXPECT_EQ(Utility::GetValueOrDefault(ordered, std::string("b"), -1), 0);  // a stored default-like value
    // The fallback is returned only when the key is missing; the stored 0 of "b" above is not
    // replaced by it.
    EXPECT_EQ(Utility::GetValueOrDefault(ordered, std::string("z"), -1), -1);
    const std::unordered_map<int, std::string> hashed{{7, "seven"}};
    EXPECT_EQ(Utility::GetValueOrDefault(hashed, 7, std::string("none")), "seven");
    EXPECT_EQ(Utility::GetValueOrDefault(hashed, 8, std::string("none")), "none");
}

TEST(UtilityGeneric, ResizeArrayKeepsTheFrontAndFillsTheRest) {
    struct Case {
        std::vector<int> input;
        int length;
        std::vector<int> expected;
    };
    // A greater length keeps all elements and fills up with the given 9, a smaller one cuts from
    // the end, and 0 gives an empty array. An empty input of length 2 consists of fill values
    // only.
    const std::vector<Case> cases = {
        {{1, 2, 3}, 5, {1, 2, 3, 9, 9}},
        {{1, 2, 3}, 2, {1, 2}},
        {{1, 2, 3}, 3, {1, 2, 3}},
        {{1, 2, 3}, 0, {}},
        {{}, 2, {9, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::vector<int> before = c.input;
        EXPECT_EQ(Utility::ResizeArray(c.input, c.length, 9), c.expected);
        EXPECT_EQ(c.input, before);  // a new array; the input is untouched
    }
    // A negative length is refused with an exception and not treated as 0.
    EXPECT_THROW(Utility::ResizeArray(std::vector<int>{1}, -1, 0), std::length_error);
}

struct Counted {
    int value;
    // One counter for all objects, which the const operator may still change because it is static.
    // It keeps counting across comparisons, so a test must reset it first.
    static inline int comparisons = 0;
    bool operator==(const Counted& o) const {
        ++comparisons;
        return value == o.value;
    }
};

TEST(UtilityGeneric, CompareArrayNeedsBothArraysOfEqualLengthAndElements) {
    const std::vector<int> empty, a{1, 2, 3}, same{1, 2, 3}, lastDiffers{1, 2, 4}, shorter{1, 2};
    struct Case {
        const char* what;
        const std::vector<int>* x;
        const std::vector<int>* y;
        bool equal;
    };
    // Pointers let a row leave an array out. Two missing arrays are not equal, whereas two empty
    // ones are; the last row differs only in its final element, so the comparison has to reach the
    // end.
    const std::vector<Case> cases = {
        {"both missing", nullptr, nullptr, false},
        {"one missing", &a, nullptr, false},
        {"other missing", nullptr, &a, false},
        {"both empty", &empty, &empty, true},
        {"lengths differ", &a, &shorter, false},
        {"equal", &a, &same, true},
        {"last differs", &a, &lastDiffers, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utility::CompareArray(c.x, c.y), c.equal);
    }
}

TEST(UtilityGeneric, CompareArrayStopsAtTheFirstUnequalPair) {
    // Only the first pair differs. A comparison that ran through to the end would count 3 instead
    // of 1.
    const std::vector<Counted> x{{0}, {1}, {2}}, y{{9}, {1}, {2}};
    Counted::comparisons = 0;
    EXPECT_FALSE(Utility::CompareArray(&x, &y));
    EXPECT_EQ(Counted::comparisons, 1);
}

}  // namespace
