#include "apps/room-runner/stop_signals.h"

#include <csignal>

namespace room_runner {
namespace {

volatile std::sig_atomic_t received = 0;
constexpr int kSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[2];

void Remember(int signal) {
    received = signal;
}

}  // namespace

StopSignals::StopSignals() {
    received = 0;
    struct sigaction action {};
    action.sa_handler = Remember;
    sigemptyset(&action.sa_mask);
    // The handler stays for one signal only: the next one takes the default way out.
    action.sa_flags = SA_RESETHAND;
    for (int i = 0; i < 2; ++i) {
        sigaction(kSignals[i], &action, &previous[i]);
    }
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 2; ++i) {
        sigaction(kSignals[i], &previous[i], nullptr);
    }
}

int StopSignals::Received() {
    return received;
}

const char* StopSignals::Name(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

}  // namespace room_runner
