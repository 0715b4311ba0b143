#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Fault };

struct LogLine {
    LogLevel level;
    std::string text;
};

// Diagnostic output. Info, warning and error lines are the game's own diagnostics and reach the
// console only while output is enabled; faults (bad data, a corrupt store) always do. A line longer
// than `longestLine` bytes is cut there and says how much it left out. Safe to call from any thread.
class Log {
public:
    static constexpr size_t longestLine = 1000;

    /// Logs a diagnostic line.
    static void info(std::string_view text);
    /// Logs a warning line.
    static void warning(std::string_view text);
    /// Logs an error line.
    static void error(std::string_view text);
    /// Reports a fault of data or storage; printed even while output is disabled.
    static void fault(std::string_view text);

    /// Switches console output of info, warning and error lines on or off.
    static void setEnabled(bool enabled);
    /// Whether console output of diagnostic lines is on.
    static bool enabled();

    /// `text` as a log line holds it: cut at `longestLine` bytes, saying how much was left out.
    static std::string readable(std::string_view text);

    /// How many faults were reported so far, to pass to faultsSince later.
    static std::uint64_t faultCount();
    /// The faults reported since `count` was read, oldest first; only the latest few are kept.
    static std::vector<std::string> faultsSince(std::uint64_t count);

private:
    static void write(LogLevel level, std::string_view text);
    friend class LogCapture;
};

// Records every line logged while it lives, whether console output is enabled or not. For tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// A copy of the lines recorded so far.
    std::vector<LogLine> lines() const;
    /// Whether any recorded line contains the text.
    bool contains(std::string_view text) const;
    /// How many recorded lines contain the text.
    int count(std::string_view text) const;
};

} // namespace engine
