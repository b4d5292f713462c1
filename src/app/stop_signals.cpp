/*
 * Turns the first SIGTERM or SIGINT into a flag that the run can poll. The constructor installs
 * the handler and the destructor restores the old ones, but the flag is never cleared, so
 * requested() and passOn() still work after the object is gone. Cleanup therefore belongs before
 * passOn(), which raises the signal again with its default action.
 */
#include "app/stop_signals.hpp"

#include <signal.h>

namespace tv {
namespace {

// Zero means none arrived, as no signal has that number; a handler may write this type.
volatile sig_atomic_t receivedSignal = 0;

constexpr int kStopSignals[] = {SIGTERM, SIGINT};
struct sigaction previous[2];
bool installed[2] = {false, false};

void onStopSignal(int signal) {
    if (receivedSignal != 0) {
        // Asked twice: the player wants it gone now.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        // The signal is blocked while its own handler runs, so the raised one strikes on this
        // return.
        return;
    }
    receivedSignal = signal;
}

}  // namespace

StopSignals::StopSignals() {
    for (int i = 0; i < 2; ++i) {
        struct sigaction current {};
        // With no new action given, sigaction only reports the current one.
        if (::sigaction(kStopSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction ask {};
        ask.sa_handler = onStopSignal;
        sigemptyset(&ask.sa_mask);
        ask.sa_flags = SA_RESTART;  // file and database calls carry on; the frame loop checks the flag
        // Only a successful call fills previous[i], so the destructor restores just the entries
        // marked here.
        installed[i] = ::sigaction(kStopSignals[i], &ask, &previous[i]) == 0;
    }
}

StopSignals::~StopSignals() {
    for (int i = 0; i < 2; ++i) {
        if (installed[i])
            ::sigaction(kStopSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
}

bool StopSignals::requested() {
    return receivedSignal != 0;
}

void StopSignals::passOn() {
    const int signal = receivedSignal;
    if (signal == 0)
        return;
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace tv
