/*
 * Sends log lines of four levels to the console, to a test's capture and to a short history of
 * faults. The four level methods all pass through write, which shortens the text, then under one
 * mutex records it and prints it. That mutex guards all the state shared here: the output switch,
 * the captured lines, the kept faults and their running count.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>

namespace engine {
namespace {

std::mutex logMutex;
bool outputEnabled = true;
std::optional<std::vector<LogLine>> capturedLines; // while a LogCapture lives
constexpr size_t keptFaults = 8;
std::deque<std::string> latestFaults;
std::uint64_t faultsReported = 0;

// Cut on a character boundary, so a cut line is still valid UTF-8.
std::string cutLine(std::string_view text) {
    // Needs text longer than longestLine, which both callers check, so text[cut] exists. Bytes of
    // the form 10xxxxxx continue a character: if one starts at byte 998 and fills 998 to 1000, cut
    // steps from 1000 to 998 and the whole character is left out.
    size_t cut = Log::longestLine;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size() - cut) + " more bytes)";
}

const char* prefixOf(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    case LogLevel::Fault:
        return "fault: ";
    }
    return "";
}

} // namespace

void Log::info(std::string_view text) {
    write(LogLevel::Info, text);
}
void Log::warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
void Log::error(std::string_view text) {
    write(LogLevel::Error, text);
}
void Log::fault(std::string_view text) {
    write(LogLevel::Fault, text);
}

void Log::setEnabled(bool enabled) {
    std::lock_guard lock(logMutex);
    outputEnabled = enabled;
}

bool Log::enabled() {
    std::lock_guard lock(logMutex);
    return outputEnabled;
}

std::string Log::readable(std::string_view text) {
    return text.size() > longestLine ? cutLine(text) : std::string(text);
}

std::uint64_t Log::faultCount() {
    std::lock_guard lock(logMutex);
    return faultsReported;
}

std::vector<std::string> Log::faultsSince(std::uint64_t count) {
    std::lock_guard lock(logMutex);
    // With 12 faults reported and a count of 10, the last 2 are returned. With a count of 0, 12
    // are asked for but only the 8 kept ones come back.
    const size_t wanted =
        static_cast<size_t>(std::min<std::uint64_t>(faultsReported - count, latestFaults.size()));
    return {latestFaults.end() - static_cast<std::ptrdiff_t>(wanted), latestFaults.end()};
}

void Log::write(LogLevel level, std::string_view text) {
    std::string cut;
    std::string_view line = text;
    // The shortening happens before the lock is taken. The string cut owns the bytes that line
    // then views, so it must live to the end of the function.
    if (text.size() > longestLine)
        line = cut = cutLine(text);
    std::lock_guard lock(logMutex);
    if (capturedLines)
        capturedLines->push_back({level, std::string(line)});
    if (level == LogLevel::Fault) {
        // Counts past keptFaults, so a caller's saved count stays meaningful after old faults are
        // dropped.
        ++faultsReported;
        latestFaults.emplace_back(line);
        if (latestFaults.size() > keptFaults)
            latestFaults.pop_front();
    }
    if (outputEnabled || level == LogLevel::Fault) {
        std::FILE* stream = level == LogLevel::Info ? stdout : stderr;
        // A string_view need not end in a zero byte, so the length goes along as the precision.
        // After the cut it is little more than longestLine and fits an int.
        std::fprintf(stream, "%s%.*s\n", prefixOf(level), static_cast<int>(line.size()), line.data());
        std::fflush(stream);
    }
}

LogCapture::LogCapture() {
    std::lock_guard lock(logMutex);
    assert(!capturedLines && "only one log capture at a time");
    capturedLines.emplace();
}

LogCapture::~LogCapture() {
    std::lock_guard lock(logMutex);
    capturedLines.reset();
}

std::vector<LogLine> LogCapture::lines() const {
    std::lock_guard lock(logMutex);
    return *capturedLines;
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(logMutex);
    return static_cast<int>(
        std::count_if(capturedLines->begin(), capturedLines->end(),
                      [&](const LogLine& line) { return line.text.find(text) != std::string::npos; }));
}

} // namespace engine
