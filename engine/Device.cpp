#include "engine/Device.h"

#include <chrono>
#include <ctime>
#include <random>

#include <fmt/format.h>

#include "engine/Files.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kIdFileName = "device_id";
constexpr size_t kIdLength = 32;
// An id file is 32 bytes; anything far larger is not one and is not read.
constexpr uint64_t kMaxIdFileBytes = 4096;

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The id as stored, or nullopt when the text is not one: exactly 32 hex
// digits, surrounding white space (a hand edit's newline) tolerated.
std::optional<std::string> ValidId(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    const auto last = text.find_last_not_of(" \t\r\n");
    const std::string_view id = text.substr(first, last - first + 1);
    if (id.size() != kIdLength) return std::nullopt;
    for (char c : id)
        if (!IsHexDigit(c)) return std::nullopt;
    return std::string(id);
}

// From the operating system's entropy, not the shared game generator: tests
// seed that one, and two devices must never share an id.
std::string NewId() {
    std::random_device rd;
    std::string id;
    while (id.size() < kIdLength) id += fmt::format("{:08x}", static_cast<uint32_t>(rd()));
    return id;
}

// The zone offset the system applies at a UTC instant (DST included).
int SystemOffsetMinutes(DateTime utc) {
    const auto t = static_cast<std::time_t>(utc.ToUnixSeconds());
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace

DateTime WallClock::NowUtc() const {
    if (frozen_) return *frozen_;
    using Tick = std::chrono::duration<int64_t, std::ratio<1, DateTime::kTicksPerSecond>>;
    const auto sinceEpoch = std::chrono::duration_cast<Tick>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime(DateTime::FromUnixSeconds(0).ticks() + sinceEpoch.count());
}

DateTime WallClock::NowLocal() const {
    const DateTime utc = NowUtc();
    const int offset = offsetMinutes_ ? *offsetMinutes_ : SystemOffsetMinutes(utc);
    return utc.AddMinutes(offset);
}

void WallClock::SetNow(DateTime utc) { frozen_ = utc; }

void WallClock::SetZoneOffsetMinutes(int minutes) { offsetMinutes_ = minutes; }

void WallClock::UseSystemZone() { offsetMinutes_.reset(); }

int WallClock::zoneOffsetMinutes() const { return offsetMinutes_ ? *offsetMinutes_ : SystemOffsetMinutes(NowUtc()); }

void WallClock::Advance(double seconds) {
    if (frozen_) frozen_ = frozen_->AddSeconds(seconds);
}

void WallClock::UseSystemClock() { frozen_.reset(); }

Device::Device(std::filesystem::path dataFolder) : folder_(std::move(dataFolder)) {}

const std::string& Device::UniqueId() {
    if (!id_.empty()) return id_;

    const std::string file = (folder_ / kIdFileName).string();
    if (Files::Exists(file)) {
        std::string error;
        const auto text = Files::ReadAll(file, &error, kMaxIdFileBytes);
        if (text) {
            if (auto id = ValidId(*text)) {
                id_ = std::move(*id);
                return id_;
            }
        }
        // The saves set aside under the old id can only ever be read with it,
        // so the old file is kept beside them rather than overwritten.
        const std::string problem = text ? fmt::format("the device id file {} is damaged", file) : error;
        std::string side;
        if (const FileResult kept = Files::MoveAside(file, &side); kept)
            Log::Warning(fmt::format("Device: {}; a new device id was made and the old file kept as {}", problem,
                                     std::filesystem::path(side).filename().string()));
        else
            Log::Warning(fmt::format("Device: {}; a new device id was made, and the old file could not be kept ({})",
                                     problem, kept.error));
    }

    // Kept for this run even when it cannot be stored, so the id is never empty.
    id_ = NewId();
    if (const FileResult written = Files::WriteAtomic(file, id_); !written)
        Log::Error(fmt::format("Device: could not store the device id: {}", written.error));
    return id_;
}

}  // namespace engine
