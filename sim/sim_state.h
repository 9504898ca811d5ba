#pragma once

#include <array>
#include <cstdint>

namespace oberin::sim {

// Who the simulated unit says it is. Defaults: the supported model with firmware 15.1.
struct SimIdentity {
    std::uint8_t model = 34;
    std::uint8_t masterVersion = 15;
    std::uint8_t slaveVersion = 1;
    std::array<std::uint8_t, 4> flashVersion{1, 0, 2, 6};
    std::uint8_t bootloaderVersion = 3;
    bool refuseHandshake = false;  // answer the handshake with status 0xF0
};

// Everything the simulated unit keeps. The handlers of sim_handlers.cpp read and change it;
// the unit's settings and stored scenes join it here as their handlers are added.
struct SimState {
    SimIdentity identity;
    bool pcConnected = false;
    int handshakes = 0;
};

}  // namespace oberin::sim
