#pragma once
// The save file's form, apart from where files live (SaveGameManager) so the
// save tool can read and write the same bytes. Plain functions: no engine,
// no log, any thread.
//
// Before scrambling a save file is the UTF-8 text of one JSON object with two
// arrays of strings: "_keys" (record names) and "_values" (each record's JSON
// text at the same position). Scrambling XORs byte i with byte (i mod n) of
// the key (the device id's UTF-8 bytes, n of them).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace SaveFileFormat {

using Records = std::vector<std::pair<std::string, std::string>>;  // name, record text

// XOR in place with `key` repeated; the same call turns it back. An empty
// key leaves the bytes as they are (a device id is never empty).
void Scramble(std::string& bytes, std::string_view key);

// The container text of the records, in the given order.
std::string EncodeContainer(const Records& records);

// What reading a container found.
enum class ContainerState {
    Ok,          // a container (possibly with no records)
    Empty,       // no bytes at all
    Damaged,     // starts like a container but does not parse (torn, truncated)
    Unreadable,  // does not even start like one (another key, noise)
};

struct DecodedContainer {
    ContainerState state = ContainerState::Unreadable;
    Records records;    // pairs up to the shorter array, file order
    std::string error;  // the parser's message when it failed
};

// Reads a container text (already unscrambled). A JSON object whose "_keys" / "_values" are absent
// gives no records; present ones must be arrays of strings, else the text
// counts as damaged. Names are paired with values position by position up to
// the shorter array.
DecodedContainer DecodeContainer(std::string_view text);

// Unscrambles a file's bytes with `key` and reads the container. A file of
// zero bytes only (a classic torn block) counts as damaged whatever the key.
DecodedContainer DecodeFile(std::string bytes, std::string_view key);

// Base64 (standard alphabet, padded) of bytes, and back; nullopt for text
// that is not Base64.
std::string ToBase64(std::string_view bytes);
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace SaveFileFormat
