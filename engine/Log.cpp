/*
 * Keeps one process-wide log state behind a mutex and hands each written line to a stderr echo and
 * to the registered sinks. A write stamps the line with the switch state and copies the sink list
 * under the lock, then calls the sinks after releasing it. LogCapture is itself such a sink: it
 * registers on construction, stores the lines it is given and unregisters by id on destruction.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    bool enabled = true;
    bool echo = true;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

// Built on the first call, so code that logs from a static initialiser finds the state ready
// whatever the order of files.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::vector<std::pair<int, Sink>> sinks;
    LogLine line{level, std::string(text), false};
    {
        std::lock_guard lock(s.mutex);
        line.enabled = s.enabled;
        if (s.enabled && s.echo) std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
        // The copy fixes who gets this line: a sink added or removed from here on counts from the
        // next write.
        sinks = s.sinks;
    }
    // Sinks run outside the lock so a sink may itself write or unregister.
    for (auto& [id, sink] : sinks) sink(line);
}

void Log::SetEnabled(bool on) {
    std::lock_guard lock(State().mutex);
    State().enabled = on;
}

bool Log::Enabled() {
    std::lock_guard lock(State().mutex);
    return State().enabled;
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(State().mutex);
    State().echo = on;
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    // Ids only count up and are not reused: after adding 1 and 2 and removing 1, the next sink
    // gets 3.
    int id = State().nextId++;
    State().sinks.emplace_back(id, std::move(sink));
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    auto& sinks = State().sinks;
    std::erase_if(sinks, [id](const auto& p) { return p.first == id; });
}

// The sink holds this object's address. `lines_` is declared before `id_`, so it already exists
// when the sink is registered and lines can arrive.
LogCapture::LogCapture() : id_(Log::AddSink([this](const LogLine& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<LogLine> LogCapture::Visible() const {
    std::vector<LogLine> out;
    for (const auto& l : lines_)
        if (l.enabled) out.push_back(l);
    return out;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& l : lines_) n += (l.level == level && l.text == text);
    return n;
}

// An empty `part` is found in any text, so it counts all lines of the level.
int LogCapture::CountContaining(LogLevel level, std::string_view part) const {
    int n = 0;
    for (const auto& l : lines_) n += (l.level == level && l.text.find(part) != std::string::npos);
    return n;
}

}  // namespace engine
