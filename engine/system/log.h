#pragma once
// The platform log: information, warning and error lines. Lines go to standard error unless a test
// captures them.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // While capturing, lines are kept in memory instead of being printed.
    static void StartCapture();
    static void StopCapture();
    static const std::vector<LogLine>& Captured();
    static bool Contains(std::string_view text, LogLevel level = LogLevel::Info);

    // Silences printing (the game's --quiet, benchmarks); capture still works.
    static void SetPrinting(bool on);

    static void ResetForTests();
};

}  // namespace engine
