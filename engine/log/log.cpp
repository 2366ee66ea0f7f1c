/*
 * Fans each logged message out to stderr and to the attached sinks through one shared logger. A
 * capture is a sink tied to an object's lifetime: it attaches on construction, collects lines,
 * then detaches and restores the stderr setting.
 */
#include "engine/log/log.h"

#include <algorithm>

#include "engine/log/log_output.h"

namespace engine {

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enumerators.
    return "info";
}

Logger& Logger::Instance() {
    static Logger logger;
    return logger;
}

Logger::SinkId Logger::AttachSink(LogSink sink) {
    sinks_.push_back({nextId_, std::move(sink)});
    // Ids only count up, so a detached id is not handed out again.
    return nextId_++;
}

void Logger::DetachSink(SinkId id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void Logger::Write(LogLevel level, std::string_view message) {
    if (stderrEnabled_ && level >= stderrLevel_) {
        WriteLogLine(level, message);
    }
    // A sink may attach or detach others while it runs; walk a snapshot.
    const auto snapshot = sinks_;
    for (const Entry& entry : snapshot) {
        entry.sink(level, message);
    }
}

LogCapture::LogCapture(bool muteStderr) : previousStderr_(Logger::Instance().StderrEnabled()) {
    // The sink holds this object's address, so the capture must stay put until its destructor
    // detaches it.
    id_ = Logger::Instance().AttachSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
    if (muteStderr) {
        Logger::Instance().SetStderrEnabled(false);
    }
}

LogCapture::~LogCapture() {
    Logger::Instance().DetachSink(id_);
    // Overlapping captures must end in reverse order, or an older saved setting wins.
    Logger::Instance().SetStderrEnabled(previousStderr_);
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
        return line.level == level && line.text == text;
    }));
}

}  // namespace engine
