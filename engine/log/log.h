#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

// A sink receives every message at or above the logger's level, with the exact text that was logged.
using LogSink = std::function<void(LogLevel, std::string_view)>;

// The process-wide log. Messages go to stderr (unless muted) and to every attached sink.
class Logger {
public:
    using SinkId = int;

    static Logger& Instance();

    SinkId AttachSink(LogSink sink);
    void DetachSink(SinkId id);
    void SetStderrEnabled(bool enabled) { stderrEnabled_ = enabled; }
    bool StderrEnabled() const { return stderrEnabled_; }
    // Messages below this level skip stderr (sinks still get them).
    void SetStderrLevel(LogLevel least) { stderrLevel_ = least; }

    void Write(LogLevel level, std::string_view message);

private:
    Logger() = default;

    struct Entry {
        SinkId id;
        LogSink sink;
    };
    std::vector<Entry> sinks_;
    SinkId nextId_ = 1;
    bool stderrEnabled_ = true;
    LogLevel stderrLevel_ = LogLevel::Info;
};

inline void Log(std::string_view message) {
    Logger::Instance().Write(LogLevel::Info, message);
}
inline void LogWarning(std::string_view message) {
    Logger::Instance().Write(LogLevel::Warning, message);
}
inline void LogError(std::string_view message) {
    Logger::Instance().Write(LogLevel::Error, message);
}

// Keeps every message logged while it lives; tests assert on the exact texts.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    explicit LogCapture(bool muteStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    int Count(LogLevel level, std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    Logger::SinkId id_;
    bool previousStderr_;
};

}  // namespace engine
