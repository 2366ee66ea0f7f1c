#pragma once

namespace room_runner {

// While it lives, SIGINT and SIGTERM ask the run to stop rather than end the process at once, so the run
// ends as if its window were closed: the state is written and the store is closed. A second signal ends
// the process as usual, should the run not stop.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked to stop, or 0.
    static int Received();
    // "SIGINT" or "SIGTERM".
    static const char* Name(int signal);
};

}  // namespace room_runner
