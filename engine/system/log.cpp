/*
 * Sends each log line either to standard error or to a list in memory, as one process-wide state
 * decides. Capture is tested first, so the printing switch matters only outside it.
 */
#include "engine/system/log.h"

#include <cstdio>

namespace engine {
namespace {
struct LogState {
    bool capturing = false;
    bool printing = true;
    std::vector<LogLine> captured;
};
LogState& State() {
    static LogState state;
    return state;
}
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    if (s.capturing) {
        s.captured.push_back({level, std::string(text)});
        return;
    }
    // A string_view need not end in a null character, so its length is passed along.
    if (s.printing) std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::StartCapture() {
    State().capturing = true;
    State().captured.clear();
}
// The captured lines stay readable until the next StartCapture or reset.
void Log::StopCapture() { State().capturing = false; }
const std::vector<LogLine>& Log::Captured() { return State().captured; }
// Matches a whole line of exactly this level, not a part of one.
bool Log::Contains(std::string_view text, LogLevel level) {
    for (const LogLine& line : State().captured)
        if (line.level == level && line.text == text) return true;
    return false;
}
void Log::SetPrinting(bool on) { State().printing = on; }
void Log::ResetForTests() { State() = LogState{}; }

}  // namespace engine
