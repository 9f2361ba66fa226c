// generate_sounds: writes a synthesized stand-in WAV for every clip the
// sound list asset names (see SoundGen.h).
//   generate_sounds [--assets DIR] [--force]
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/sound_gen/SoundGen.h"

// Reads the list, plans the clips, writes them and reports. Exits with 0 on success, 1 when the
// list cannot be read or parsed or a clip fails, and 2 on bad arguments.
int main(int argc, char** argv) {
    std::filesystem::path assets = "assets";
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Without a value after it, --assets falls through to the usage text and exit code 2.
        if (a == "--assets" && i + 1 < argc) {
            assets = argv[++i];
        } else if (a == "--force") {
            force = true;
        } else {
            std::fprintf(stderr,
                         "usage: generate_sounds [--assets DIR] [--force]\n"
                         "  writes DIR/sounds/<clip>.wav for every clip of DIR/SoundList.json;\n"
                         "  existing files are kept unless --force\n");
            return a == "--help" || a == "-h" ? 0 : 2;
        }
    }
    const std::filesystem::path listFile = assets / "SoundList.json";
    std::ifstream in(listFile);
    if (!in) {
        std::fprintf(stderr, "generate_sounds: cannot read %s\n", listFile.c_str());
        return 1;
    }
    // With exceptions turned off, malformed input comes back as a discarded value, which must be
    // tested before use.
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_discarded()) {
        std::fprintf(stderr, "generate_sounds: %s is not JSON\n", listFile.c_str());
        return 1;
    }
    const auto clips = soundgen::ClipsOf(list);
    const auto report = soundgen::WriteClips(clips, assets / "sounds", force);
    for (const auto& e : report.errors) std::fprintf(stderr, "generate_sounds: %s\n", e.c_str());
    std::printf("generate_sounds: %zu clips: %d written, %d kept, %d failed (in %s)\n", clips.size(), report.written,
                report.kept, report.failed, (assets / "sounds").c_str());
    // Kept files count as success, so a second run that writes nothing still returns 0, as does a
    // list with no clips.
    return report.failed ? 1 : 0;
}
