#pragma once

#include <span>
#include <string>

#include "sim/sim_start.h"

namespace oberin {

// What the command line of oberin-dsp asks for. Arguments it does not know are left to the
// toolkit (-platform, -style, ...).
struct LaunchOptions {
    bool simulate = false;
    sim::SimStart simStart;
    bool help = false;
    std::string error;  // a sentence for standard error; empty when the line was understood
};

inline constexpr const char* kLaunchUsage =
    "usage: oberin-dsp [--simulate] [--simulate-firmware MASTER.SLAVE] [--simulate-abnormal]\n"
    "  --simulate               work with a simulated unit instead of one on USB\n"
    "  --simulate-firmware M.S  the simulated unit runs controller firmware M.S (e.g. 15.0,\n"
    "                           which is offered the forced update)\n"
    "  --simulate-abnormal      the simulated unit refuses its handshake until new controller\n"
    "                           firmware is in\n"
    "  --help, -h               this text, and where this start keeps its files\n"
    "with --simulate, signals pull the simulated unit out and plug it back, also while a\n"
    "dialog is open: kill -USR1 PID (pull out), kill -USR2 PID (plug back)\n";

// `args` without the program name.
LaunchOptions parseLaunchOptions(std::span<char* const> args);

}  // namespace oberin
