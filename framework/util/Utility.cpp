/*
 * Supplies static helpers for time texts, device facts, downloads, math and meshes. The calls that
 * keep a device fact or the last reachability result first run BindToCurrentEngine, which drops
 * what an earlier engine left in the shared static fields, and then fill a field only when it is
 * unset or too old. The spreadsheet address is static too, but it is outside that reset and must
 * be set before a download. The math and mesh helpers work on their arguments alone and need no
 * running engine.
 */
#include "framework/util/Utility.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include <fmt/format.h>

#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/net/Net.h"
#include "engine/net/Network.h"
#include "engine/net/Url.h"

namespace AFramework {
namespace {

// Float to int32 the way every conversion of the game goes: saturating, NaN as 0.
int SaturateToInt(double v) {
    // NaN fails both range tests below and would reach the cast, where converting it is undefined.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// At least two digits, the sign in front ("-05").
std::string TwoDigits(int v) {
    // Widened before negating, since the smallest int has no positive counterpart in 32 bits.
    const auto magnitude = static_cast<long long>(v) < 0 ? -static_cast<long long>(v) : static_cast<long long>(v);
    return fmt::format("{}{:02}", v < 0 ? "-" : "", magnitude);
}

bool IsParseBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A decimal integer as a version piece is read: blanks around it and one
// leading sign allowed, nothing else.
int ParseInt32(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && IsParseBlank(text[b])) ++b;
    while (e > b && IsParseBlank(text[e - 1])) --e;
    bool negative = false;
    // Just one sign is consumed, so in "+-5" the minus reaches the digit test and is refused.
    if (b < e && (text[b] == '+' || text[b] == '-')) negative = text[b++] == '-';
    // Catches empty text, blanks alone and a sign without digits.
    if (b == e) throw std::invalid_argument("Input string was not in a correct format.");
    long long value = 0;
    for (size_t i = b; i < e; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') throw std::invalid_argument("Input string was not in a correct format.");
        value = value * 10 + (c - '0');
        // The bound is one above INT_MAX so that the digits of "-2147483648" pass before the sign
        // is applied. Testing after each digit also keeps a very long text from overflowing the
        // 64-bit value.
        if (value > static_cast<long long>(INT_MAX) + 1)
            throw std::out_of_range("Value was either too large or too small for an Int32.");
    }
    if (negative) value = -value;
    // Refuses 2147483648 without a minus, which the looser bound in the loop lets through.
    if (value > INT_MAX || value < INT_MIN)
        throw std::out_of_range("Value was either too large or too small for an Int32.");
    return static_cast<int>(value);
}

double RoundHalfToEven(double x) {
    const double lower = std::floor(x);
    const double diff = x - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1;
    // On an exact tie the even neighbour wins: 2.5 gives 2, 3.5 gives 4, and -2.5 has the floor
    // -3, which is odd, so it gives -2.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

// Which engine the kept values belong to. The engine's address alone could be
// reused by the next engine, so the binding also holds a token that lives in
// the engine (inside a no-op frame hook) and expires with it.
struct EngineBinding {
    engine::Engine* engine = nullptr;
    // Weak on purpose: a shared pointer here would keep the token alive after its engine is gone,
    // and the change would go unnoticed.
    std::weak_ptr<void> token;
};
EngineBinding gBinding;

}  // namespace

namespace detail {
std::string ParameterNameFromText(std::string_view text) {
    while (!text.empty() && text.front() == '{') text.remove_prefix(1);
    while (!text.empty() && text.back() == '}') text.remove_suffix(1);
    // Without a "=" find gives npos and the whole text is kept. The braces go before this cut and
    // the blanks after it: "{ count = 3 }" becomes " count = 3 ", then " count ", then "count".
    text = text.substr(0, text.find('='));
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}
}  // namespace detail

void Utility::BindToCurrentEngine() {
    engine::Engine& current = engine::Engine::Current();
    // Both tests must hold: the address tells two living engines apart, and the token exposes a
    // new engine placed at an old address.
    if (gBinding.engine == &current && !gBinding.token.expired()) return;
    // -1 and the empty texts mean "not computed yet" to the getters. A new kept value that depends
    // on the engine must be reset here as well.
    sVersionNumber = -1;
    sDeviceUDID.clear();
    sSavePath.clear();
    sLastInternetState = true;
    sLastInternetCheckTime = -999.0f;
    auto token = std::make_shared<int>(0);
    // The hook's copy of the token is the one that lasts, because the local pointer ends with this
    // function.
    current.AddHook(engine::FrameHook::Draw, [token] {});
    gBinding = {&current, token};
}

// ---- Time -----------------------------------------------------------------

std::string Utility::TimeFormat(float seconds) {
    // Rounding up comes before the split so that a carry reaches the minutes and hours: 3725.2
    // becomes 3726, which gives 1 hour, 2 minutes and 6 seconds, "01:02:06".
    const int s = SaturateToInt(std::ceil(static_cast<double>(seconds)));
    const int hours = s / 3600;
    const int minutes = (s % 3600) / 60;
    const int secs = s % 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(secs);
}

engine::DateTime Utility::GetCurrentTime() { return engine::Engine::Current().device().clock().NowUtc(); }

engine::DateTime Utility::GetCurrentDate() { return GetCurrentTime().Date(); }

double Utility::GetCurrentTimeMillisecond() { return GetCurrentTime().TotalMilliseconds(); }

double Utility::GetCurrentTimeSecond() { return GetCurrentTime().TotalSeconds(); }

float Utility::Lerp(float value1, float value2, float amount) { return value1 + (value2 - value1) * amount; }

// ---- Device facts -----------------------------------------------------------

int Utility::FoldVersionNumber(std::string_view version) {
    std::vector<std::string_view> pieces;
    std::string_view rest = version;
    for (;;) {
        const size_t dot = rest.find('.');
        // The piece after the last dot is stored before the loop ends, so empty text yields one
        // empty piece, which ParseInt32 then refuses.
        pieces.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
    // Sums and weights wrap at 32 bits instead of overflowing.
    uint32_t total = 0;
    uint32_t weight = 1;
    // Starts at the last piece with weight 1: "1.0.15" adds 15 * 1, 0 * 10 and 1 * 100, giving
    // 115. A piece of two digits therefore spills into the next place, and different versions can
    // share a number: "1.1.5" gives 115 too.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        total += static_cast<uint32_t>(ParseInt32(*it)) * weight;
        weight *= 10u;
    }
    return static_cast<int>(total);
}

int Utility::GetVersionNumber() {
    BindToCurrentEngine();
    // Zero counts as a computed number; a negative one does not and is worked out again at each
    // call.
    if (sVersionNumber >= 0) return sVersionNumber;
    // Parsed whole before anything is kept, so a failed call leaves the
    // number "not computed" and the next call reads the version again.
    sVersionNumber = FoldVersionNumber(engine::Engine::Current().device().appVersion());
    return sVersionNumber;
}

std::string Utility::GetUDID() {
    BindToCurrentEngine();
    if (sDeviceUDID.empty()) sDeviceUDID = engine::Engine::Current().device().UniqueId();
    return sDeviceUDID;
}

std::string Utility::GetSavePath() {
    BindToCurrentEngine();
    if (sSavePath.empty()) sSavePath = engine::Engine::Current().dataFolder().string() + "/";
    return sSavePath;
}

// ---- Network ----------------------------------------------------------------

bool Utility::HasInternet() {
    return engine::Engine::Current().device().reachability() != engine::Reachability::NotReachable;
}

bool Utility::DelayHasInternet() {
    BindToCurrentEngine();
    const auto now = static_cast<float>(engine::Engine::Current().clock().fixedUnscaledTime());
    // The initial time of -999 makes the first call test at once on a clock that starts at zero.
    // After a test at 10.0, a call at 12.9 returns the kept state and one at 13.0 tests again. The
    // absolute difference also forces a test when the clock has jumped back by 3 s or more.
    if (std::fabs(now - sLastInternetCheckTime) >= 3.0f) {
        sLastInternetCheckTime = now;
        sLastInternetState = HasInternet();
    }
    return sLastInternetState;
}

std::string Utility::GetLocalIPAddress() {
    const engine::net::HostLookup lookup = engine::net::Net::Current().LookUpThisHostNow();
    // A failed look-up throws, while a successful one without an IPv4 address returns empty text,
    // so callers have two outcomes to handle.
    if (!lookup.ok()) throw std::runtime_error(lookup.error);
    return lookup.FirstIPv4();
}

void Utility::SetSpreadsheetBaseUrl(std::string baseUrl) { sSpreadsheetBaseUrl = std::move(baseUrl); }

const std::string& Utility::spreadsheetBaseUrl() { return sSpreadsheetBaseUrl; }

std::string Utility::GetGoogleSheetCSVData(const std::string& fileId, const std::string& sheetId) {
    // No failure text is passed on, so a caller of this form cannot tell a refused download from
    // an empty sheet.
    return GetGoogleSheetCSVData(engine::net::Net::Current(), fileId, sheetId);
}

std::string Utility::GetGoogleSheetCSVData(engine::net::Network& network, const std::string& fileId,
                                           const std::string& sheetId, std::string* failure) {
    // Each refusal below returns through this, which yields empty text and stores the reason if
    // the caller asked for it. Success leaves `failure` untouched, so a caller that reuses the
    // string must clear it first.
    auto fail = [failure](std::string why) {
        if (failure) *failure = std::move(why);
        return std::string();
    };
    if (sSpreadsheetBaseUrl.empty()) return fail("no spreadsheet service address is set");
    // The base is "https://host[:port]" with an optional path prefix; a
    // query or another scheme is refused before anything is asked.
    const std::optional<engine::net::Url> base = engine::net::Url::Parse(sSpreadsheetBaseUrl);
    // A "?" in the base would turn the path appended below into part of its query.
    if (!base || !base->isHttps() || base->target().find('?') != std::string::npos)
        return fail("the spreadsheet service address is not an https address: " + sSpreadsheetBaseUrl);
    // Trailing slashes are dropped because the path added next begins with one.
    std::string prefix = base->ToString();
    while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();

    engine::net::HttpRequest request;
    // The ids come from asset files: encoded, so neither can change the
    // path or add query parameters.
    request.url = prefix + "/spreadsheets/d/" + engine::net::PercentEncode(fileId) +
                  "/export?format=csv&gid=" + engine::net::PercentEncode(sheetId);
    request.headers = {{"Accept", "text/csv"}};
    request.httpsOnly = true;
    request.redirects = engine::net::RedirectPolicy::SameHost;
    request.timeLimitSeconds = kSpreadsheetTimeLimitSeconds;
    request.maxBodyBytes = kSpreadsheetMaxBytes;
    const engine::net::HttpResponse response = network.GetNow(request);
    // The transport error is tested before the status, so a request that failed on the way reports
    // its own reason and not a status number.
    if (response.error != engine::net::HttpError::None) return fail(response.errorText);
    if (response.status != 200) return fail("HTTP status " + std::to_string(response.status));
    return response.body;
}

// ---- Texts ------------------------------------------------------------------

std::optional<std::string> Utility::GetUrlFilename(std::optional<std::string_view> url) {
    if (!url) return std::nullopt;
    std::string_view text = url->substr(0, url->find('?'));
    const size_t slash = text.rfind('/');
    if (slash == std::string_view::npos) return std::nullopt;
    return std::string(text.substr(slash + 1));
}

// ---- Math -------------------------------------------------------------------

float Utility::NormalizeFloat(float value, int fractNum) {
    const auto p = static_cast<float>(std::pow(10.0, fractNum));
    const float scaled = value * p;
    // Ties are judged on the single-precision product: 0.125 * 100 is exactly 12.5 and goes to 12.
    const double r = RoundHalfToEven(static_cast<double>(scaled));
    // Passing through int limits the range: with two decimals the result cannot exceed about
    // 21474836, and NaN comes back as 0.
    return static_cast<float>(SaturateToInt(r)) / p;
}

float Utility::AngleInDeg(engine::Vec3 vec1, engine::Vec3 vec2) {
    return SignedAngleBetween(vec1, vec2, engine::Vec3(0, 1, 0));
}

float Utility::SignedAngleBetween(engine::Vec3 a, engine::Vec3 b, engine::Vec3 n) {
    // The root of the product of both squared lengths equals the product of the lengths, at the
    // cost of one root instead of two.
    const float d = std::sqrt(a.SqrLength() * b.SqrLength());
    float angle = 0;
    if (d >= 1e-15f) {
        // Rounding can push the quotient for parallel vectors just past 1 or -1, where acos would
        // return NaN.
        const float cosine = std::clamp(engine::Vec3::Dot(a, b) / d, -1.0f, 1.0f);
        angle = std::acos(cosine) * engine::kRad2Deg;
    }
    // The cross product gives the side: around (0, 1, 0), going from (0, 0, 1) to (1, 0, 0) gives
    // 90 and the reverse gives -90. When it is zero, as for opposite vectors, the angle stays
    // positive.
    const float s = engine::Vec3::Dot(n, engine::Vec3::Cross(a, b));
    return s >= 0 ? angle : -angle;
}

// ---- Scene objects ------------------------------------------------------------

bool Utility::IsPrefab(const engine::GameObject& object) {
    const engine::Scene* scene = object.scene();
    // The null test must come first, because the second half dereferences the scene.
    return scene == nullptr || object.world().RootObjects(*scene).empty();
}

// Both parameters are taken by value so that the coroutine owns its copies; a reference could
// dangle by the time the wait ends.
engine::Sequence Utility::CRDelayFunction(float time, std::function<void()> callback) {
    co_await engine::Wait::Seconds(time);
    // Calling an empty std::function would throw.
    if (callback) callback();
}

engine::Mesh Utility::CreateCube(engine::Vec3 size, bool /*save*/) {
    using engine::Vec2;
    using engine::Vec3;
    const float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
    // Corners 0 to 3 go round the bottom and 4 to 7 round the top in the same order, so corner i +
    // 4 lies straight above corner i. The face table below relies on these indices.
    const std::array<Vec3, 8> p{{
        {-hx, -hy, +hz}, {+hx, -hy, +hz}, {+hx, -hy, -hz}, {-hx, -hy, -hz},
        {-hx, +hy, +hz}, {+hx, +hy, +hz}, {+hx, +hy, -hz}, {-hx, +hy, -hz},
    }};
    struct Face {
        std::array<int, 4> corners;
        Vec3 normal;
    };
    const std::array<Face, 6> faces{{
        {{0, 1, 2, 3}, {0, -1, 0}},
        {{7, 4, 0, 3}, {-1, 0, 0}},
        {{4, 5, 1, 0}, {0, 0, 1}},
        {{6, 7, 3, 2}, {0, 0, -1}},
        {{5, 6, 2, 1}, {1, 0, 0}},
        {{7, 6, 5, 4}, {0, 1, 0}},
    }};
    const std::array<Vec2, 4> corners{{{1, 1}, {0, 1}, {0, 0}, {1, 0}}};

    std::vector<Vec3> vertices, normals;
    std::vector<Vec2> uv;
    std::vector<int> triangles;
    // Corners are repeated for each face instead of shared, since a vertex carries a single normal
    // and each corner meets three faces.
    for (int f = 0; f < 6; ++f) {
        for (int k = 0; k < 4; ++k) {
            vertices.push_back(p[faces[f].corners[k]]);
            normals.push_back(faces[f].normal);
            uv.push_back(corners[k]);
        }
        const int b = 4 * f;
        // The quad is split along the diagonal from its fourth to its second corner: face 1 starts
        // at b = 4 and adds 7, 5, 4 and 7, 6, 5. The index order sets which way a triangle faces,
        // so swapping two of them would turn it inward.
        triangles.insert(triangles.end(), {b + 3, b + 1, b, b + 3, b + 2, b + 1});
    }

    engine::Mesh mesh;
    mesh.Clear();
    mesh.vertices = std::move(vertices);
    mesh.triangles = std::move(triangles);
    mesh.normals = std::move(normals);
    mesh.uv = std::move(uv);
    return mesh;
}

}  // namespace AFramework
