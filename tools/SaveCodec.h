#pragma once
// The save tool's two directions, kept apart from its command line so tests
// can call them: a save file's bytes to JSON a person can read and edit, and
// that JSON back to a file the game reads.
//
// The readable form is the file's own container with each record's text
// replaced by the record itself, pretty-printed:
//   {"_keys": ["GameDataSave"], "_values": [{"MuteAll": false, ...}]}
// A record text that is not a JSON object or array stays a JSON string, so
// nothing is lost. Encoding writes a record given as an object or array as
// compact text with its keys in the order given (the game's own form), and a
// string as the text it holds, so decoding a file the game wrote and encoding
// the result gives the same bytes.
#include <string>
#include <string_view>

namespace SaveCodec {

// Thrown with a message for the person at the terminal.
struct CodecError {
    std::string message;
};

// The file's bytes, unscrambled with `deviceId`, as readable JSON (indented
// by 2). Throws CodecError when the bytes are not a save container under
// that id.
std::string Decode(std::string_view fileBytes, std::string_view deviceId);

// Readable JSON (as Decode gives, or edited) to the file's bytes scrambled
// with `deviceId`. Throws CodecError when the JSON is malformed, the arrays
// are missing or not of equal length, a name is not a string, or a value is
// neither a string, an object nor an array.
std::string Encode(std::string_view readableJson, std::string_view deviceId);

}  // namespace SaveCodec
