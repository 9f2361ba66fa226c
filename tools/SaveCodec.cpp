#include "tools/SaveCodec.h"

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "framework/save/SaveFileFormat.h"

namespace SaveCodec {
namespace {

using OJson = nlohmann::ordered_json;

// Records are shown as structures only this deep: writing a tree back out
// recurses once per level, and a record nested far deeper (the game itself
// reads any depth) would overflow the stack. A deeper one stays a string.
constexpr int kMaxRecordDepth = engine::kMaxJsonDepth;
// The readable form adds two levels around each record.
constexpr int kMaxReadableDepth = kMaxRecordDepth + 2;

// The record as JSON when its text is an object or array that writes back
// to exactly the same text; otherwise none, and it stays a string.
bool AsStructure(const std::string& text, OJson& out) {
    OJson parsed;
    try {
        parsed = engine::ParseJsonCapped<OJson>(text, kMaxRecordDepth);
    } catch (const std::exception&) {
        return false;  // malformed or too deep
    }
    if (!parsed.is_object() && !parsed.is_array()) return false;
    if (parsed.dump() != text) return false;
    out = std::move(parsed);
    return true;
}

}  // namespace

std::string Decode(std::string_view fileBytes, std::string_view deviceId) {
    if (deviceId.empty()) throw CodecError{"the device id is empty"};
    const SaveFileFormat::DecodedContainer container = SaveFileFormat::DecodeFile(std::string(fileBytes), deviceId);
    if (container.state != SaveFileFormat::ContainerState::Ok)
        throw CodecError{"not a save file under this device id" +
                         (container.error.empty() ? std::string() : " (" + container.error + ")")};
    OJson keys = OJson::array();
    OJson values = OJson::array();
    for (const auto& [name, text] : container.records) {
        keys.push_back(name);
        OJson record;
        if (AsStructure(text, record))
            values.push_back(std::move(record));
        else
            values.push_back(text);
    }
    OJson readable = OJson::object();
    readable["_keys"] = std::move(keys);
    readable["_values"] = std::move(values);
    return readable.dump(2) + "\n";
}

std::string Encode(std::string_view readableJson, std::string_view deviceId) {
    if (deviceId.empty()) throw CodecError{"the device id is empty"};
    OJson readable;
    try {
        readable = engine::ParseJsonCapped<OJson>(readableJson, kMaxReadableDepth);
    } catch (const engine::JsonTooDeep& e) {
        throw CodecError{std::string("the JSON is ") + e.what() + "; give a deeper record as a string"};
    } catch (const OJson::exception& e) {
        throw CodecError{std::string("the JSON does not parse: ") + e.what()};
    }
    if (!readable.is_object()) throw CodecError{"the JSON is not an object"};
    auto keys = readable.find("_keys");
    auto values = readable.find("_values");
    if (keys == readable.end() || !keys->is_array() || values == readable.end() || !values->is_array())
        throw CodecError{"\"_keys\" and \"_values\" must both be arrays"};
    if (keys->size() != values->size())
        throw CodecError{"\"_keys\" has " + std::to_string(keys->size()) + " names but \"_values\" " +
                         std::to_string(values->size()) + " records"};

    SaveFileFormat::Records records;
    for (size_t i = 0; i < keys->size(); ++i) {
        const OJson& name = (*keys)[i];
        const OJson& value = (*values)[i];
        if (!name.is_string()) throw CodecError{"name " + std::to_string(i) + " is not a string"};
        std::string text;
        if (value.is_string())
            text = value.get<std::string>();
        else if (value.is_object() || value.is_array())
            text = value.dump();
        else
            throw CodecError{"record " + name.get<std::string>() + " is neither an object nor a text"};
        records.emplace_back(name.get<std::string>(), std::move(text));
    }
    std::string bytes = SaveFileFormat::EncodeContainer(records);
    SaveFileFormat::Scramble(bytes, deviceId);
    return bytes;
}

}  // namespace SaveCodec
