#include "engine/Log.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <mutex>
#include <optional>

namespace engine {
namespace {

std::mutex logMutex;
bool outputEnabled = true;
std::optional<std::vector<LogLine>> capturedLines; // while a LogCapture lives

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

void Log::write(LogLevel level, std::string_view text) {
    std::lock_guard lock(logMutex);
    if (capturedLines)
        capturedLines->push_back({level, std::string(text)});
    if (outputEnabled || level == LogLevel::Fault) {
        std::FILE* stream = level == LogLevel::Info ? stdout : stderr;
        std::fprintf(stream, "%s%.*s\n", prefixOf(level), static_cast<int>(text.size()), text.data());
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

int LogCapture::count(std::string_view text) const {
    std::lock_guard lock(logMutex);
    return static_cast<int>(
        std::count_if(capturedLines->begin(), capturedLines->end(),
                      [&](const LogLine& line) { return line.text.find(text) != std::string::npos; }));
}

} // namespace engine
