// Fuzz target: the save file as the game and the save tool read it.
//
// The input is a container text (already unscrambled). Every record it holds
// is read as the progress record; a record that reads must write back to a
// text that reads to the same record. The save tool decodes the scrambled
// file and encodes what it printed, and encodes the input as readable JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "data/GameDataSave.h"
#include "engine/Log.h"
#include "framework/save/SaveFileFormat.h"
#include "tools/SaveCodec.h"

namespace {

constexpr std::string_view kDeviceId = "0123456789abcdef0123456789abcdef";

void Require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "save_reader: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const SaveFileFormat::DecodedContainer container = SaveFileFormat::DecodeContainer(text);
    for (const auto& [name, record] : container.records) {
        const std::optional<GameDataSave> read = GameDataSave::FromText(record);
        if (!read) continue;
        const std::string written = read->ToText();
        const std::optional<GameDataSave> again = GameDataSave::FromText(written);
        Require(again.has_value(), "a written record does not read back");
        Require(again->ToText() == written, "a written record reads back as another record");
    }
    // The record reader on the raw input too: most inputs are no container.
    if (const std::optional<GameDataSave> read = GameDataSave::FromText(text)) {
        const std::string written = read->ToText();
        Require(GameDataSave::FromText(written)->ToText() == written, "the record does not round-trip");
    }

    std::string file = text;
    SaveFileFormat::Scramble(file, kDeviceId);
    try {
        const std::string readable = SaveCodec::Decode(file, kDeviceId);
        // What the tool prints encodes again, to a file that decodes the same.
        const std::string encoded = SaveCodec::Encode(readable, kDeviceId);
        Require(SaveCodec::Decode(encoded, kDeviceId) == readable, "decode, encode, decode changed the records");
    } catch (const SaveCodec::CodecError&) {
    }
    try {
        SaveCodec::Encode(text, kDeviceId);
    } catch (const SaveCodec::CodecError&) {
    }

    // The decoder also takes texts whose unused low bits are set ("ejy="),
    // so only the bytes must survive a round trip.
    if (const std::optional<std::string> bytes = SaveFileFormat::FromBase64(text))
        Require(SaveFileFormat::FromBase64(SaveFileFormat::ToBase64(*bytes)) == bytes, "Base64 does not round-trip");
    return 0;
}
