// savetool: a save file to JSON a person can read, and back.
//
//   savetool decode <file> <device-id>              prints the readable JSON
//   savetool encode <json-file> <device-id> <out>   writes a save file
//
// The device id is the content of "device_id" in the data folder of the
// device that wrote (or will read) the file. `encode` writes to a temporary
// name first and replaces <out> only when the whole file is written.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/Files.h"
#include "tools/SaveCodec.h"

namespace {

int Usage() {
    std::cerr << "usage:\n"
                 "  savetool decode <file> <device-id>\n"
                 "  savetool encode <json-file> <device-id> <out-file>\n";
    return 2;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::string error;
    std::optional<std::string> bytes = engine::Files::ReadAll(path, &error);
    if (!bytes) std::cerr << "savetool: " << error << "\n";
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    try {
        if (command == "decode" && argc == 4) {
            const std::optional<std::string> bytes = ReadFile(argv[2]);
            if (!bytes) return 1;
            std::cout << SaveCodec::Decode(*bytes, argv[3]);
            return 0;
        }
        if (command == "encode" && argc == 5) {
            const std::optional<std::string> json = ReadFile(argv[2]);
            if (!json) return 1;
            const std::string bytes = SaveCodec::Encode(*json, argv[3]);
            if (engine::FileResult written = engine::Files::WriteAtomic(argv[4], bytes); !written) {
                std::cerr << "savetool: " << written.error << "\n";
                return 1;
            }
            return 0;
        }
    } catch (const SaveCodec::CodecError& e) {
        std::cerr << "savetool: " << e.message << "\n";
        return 1;
    }
    return Usage();
}
