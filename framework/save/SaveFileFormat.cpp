/*
 * Turns save records into the bytes of a save file and back, and converts raw bytes to and from
 * Base64 text. Reading runs from DecodeFile through Scramble to DecodeContainer, which sorts every
 * failure into a state instead of letting the parser's exception out. Writing takes two calls:
 * EncodeContainer builds the text, and the caller then passes it to Scramble with the key that
 * will be used for reading. The functions share no mutable state, only the constant Base64
 * alphabet.
 */
#include "framework/save/SaveFileFormat.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

namespace SaveFileFormat {
namespace {

using Json = nlohmann::json;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// True when the text begins as a container's object would, `{"_`, allowing
// whitespace and allowing the text to end anywhere inside that opening (a
// truncated file). Under a wrong key this opening comes out as noise.
bool StartsLikeContainer(std::string_view text) {
    // Each character is read only after an end check, so text that stops early counts as a match:
    // `{"` and `{ "_ke` return true, while `{"a"` and `[1]` return false.
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && IsSpace(text[i])) ++i;
    };
    skip();
    // Text of whitespace alone ends up here and is reported as Damaged, not Empty.
    if (i == text.size()) return true;
    if (text[i++] != '{') return false;
    skip();
    for (char expected : std::string_view("\"_")) {
        if (i == text.size()) return true;
        if (text[i++] != expected) return false;
    }
    return true;
}

// Reads an optional array of strings; false when present but not one.
bool ReadStrings(const Json& object, const char* key, std::vector<std::string>& out) {
    // An absent key succeeds and leaves `out` empty. On failure `out` may hold the elements read
    // so far, so callers must discard it.
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_array()) return false;
    out.reserve(it->size());
    for (const Json& element : *it) {
        if (!element.is_string()) return false;
        out.push_back(element.get<std::string>());
    }
    return true;
}

// A character's position is its 6-bit value; FromBase64 builds its reverse table from this same
// string, so the two directions cannot disagree.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

void Scramble(std::string& bytes, std::string_view key) {
    // Without this return, key[k] below would read from an empty key.
    if (key.empty()) return;
    const size_t n = key.size();
    for (size_t i = 0, k = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(bytes[i] ^ key[k]);
        if (++k == n) k = 0;
    }
}

// Names and texts must be valid UTF-8, since dump() throws on other bytes. Duplicate names are
// kept as separate pairs.
std::string EncodeContainer(const Records& records) {
    Json keys = Json::array();
    Json values = Json::array();
    for (const auto& [name, text] : records) {
        keys.push_back(name);
        values.push_back(text);
    }
    // Written by hand so "_keys" always comes first, whatever the JSON
    // library's key order.
    return "{\"_keys\":" + keys.dump() + ",\"_values\":" + values.dump() + "}";
}

DecodedContainer DecodeContainer(std::string_view text) {
    DecodedContainer out;
    if (text.empty()) {
        out.state = ContainerState::Empty;
        return out;
    }
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::exception& e) {
        out.state = StartsLikeContainer(text) ? ContainerState::Damaged : ContainerState::Unreadable;
        out.error = e.what();
        return out;
    }
    std::vector<std::string> keys, values;
    // The object test comes first, so the lookups only run on an object. `{"_keys":5}` ends as
    // Damaged, `[1]` as Unreadable.
    if (!json.is_object() || !ReadStrings(json, "_keys", keys) || !ReadStrings(json, "_values", values)) {
        out.state = StartsLikeContainer(text) ? ContainerState::Damaged : ContainerState::Unreadable;
        out.error = "not a save container";
        return out;
    }
    const size_t count = std::min(keys.size(), values.size());
    out.records.reserve(count);
    for (size_t i = 0; i < count; ++i) out.records.emplace_back(std::move(keys[i]), std::move(values[i]));
    out.state = ContainerState::Ok;
    return out;
}

DecodedContainer DecodeFile(std::string bytes, std::string_view key) {
    // Tested before unscrambling, because XOR turns zero bytes into the repeated key and the
    // pattern would be lost.
    const bool allZero = !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == 0; });
    Scramble(bytes, key);
    DecodedContainer out = DecodeContainer(bytes);
    if (allZero && out.state == ContainerState::Unreadable) out.state = ContainerState::Damaged;
    return out;
}

std::string ToBase64(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (uint8_t(bytes[i]) << 16) | (uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i + 2]);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes remain. "Ma" (0x4D 0x61) gives v = 0x4D6100, hence 19, 22, 4 and the text
    // "TWE=".
    if (const size_t rest = bytes.size() - i; rest > 0) {
        unsigned v = uint8_t(bytes[i]) << 16;
        if (rest == 2) v |= uint8_t(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::string> FromBase64(std::string_view text) {
    // Empty text passes and decodes to an empty string, not nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    std::array<int, 256> value;
    value.fill(-1);
    for (size_t i = 0; i < kAlphabet.size(); ++i) value[uint8_t(kAlphabet[i])] = int(i);
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Padding is accepted only in the last two places of the final group; elsewhere '='
            // finds -1 in the table and is rejected.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++pad;
                continue;
            }
            if (pad > 0) return std::nullopt;  // data after padding
            v[k] = value[uint8_t(c)];
            if (v[k] < 0) return std::nullopt;
        }
        const unsigned bits = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
        out += char((bits >> 16) & 0xFF);
        // Each '=' removes one output byte: "TWE=" has pad 1 and yields two bytes.
        if (pad < 2) out += char((bits >> 8) & 0xFF);
        if (pad < 1) out += char(bits & 0xFF);
    }
    return out;
}

}  // namespace SaveFileFormat
