#pragma once
// The platform log. Every line reaches the sinks (tests capture them through
// LogCapture) together with the switch state at the time it was written; the
// console echo prints only while the log is switched on. The log starts on;
// the game turns it off or on once its remote settings arrive.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    bool enabled;  // the switch state when the line was written
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void SetEnabled(bool on);
    static bool Enabled();
    // Console echo (stderr); tests and the headless demo may turn it off.
    static void SetEcho(bool on);

    using Sink = std::function<void(const LogLine&)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Records every line written while it lives. Lines are kept whether or not
// the log is switched on; `Visible` filters the ones written while it was on.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    std::vector<LogLine> Visible() const;
    // Lines of a level whose text equals `text` exactly.
    int Count(LogLevel level, std::string_view text) const;
    // Lines of a level whose text contains `part`.
    int CountContaining(LogLevel level, std::string_view part) const;
    bool Has(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    int id_;
};

}  // namespace engine
