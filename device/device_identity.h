#pragma once

#include <atomic>
#include <cstdint>

#include "device/records.h"

namespace oberin {

// The identity and configuration members of DspDevice. The decoders write the handshake
// results on the reading thread while the application reads them on its own, hence atomics.
struct DeviceIdentity {
    std::atomic<int> model{-1};              // from the last accepted handshake
    std::atomic<int> outputChannelCount{6};  // link reports carry half as many link bytes
    std::atomic<int> inputChannelCount{4};   // selects the width of input mix masks
    std::atomic<int> expectedModel{34};      // the model number upgrade files must name
    std::atomic<bool> handshakeAccepted{false};
    // Set by the handshake report, accepting or refusing: the answer a handshake waits for.
    std::atomic<bool> handshakeAnswered{false};
    std::atomic<std::uint8_t> bootloaderVersion{0};

    // Before each handshake: what an earlier session learnt must not stand in for an answer
    // this unit has not given (a refusal or silence after an accepted session).
    void forgetHandshake() {
        handshakeAnswered.store(false);
        handshakeAccepted.store(false);
        model.store(-1);
    }
};

// What the application does with a unit after its handshake.
enum class IdentityVerdict {
    Supported,     // the expected model with current firmware: read back and go online
    NeedsUpgrade,  // the expected model with firmware older than 15.1: forced upgrade
    WrongModel,    // another model: "${device_not_match}" and disconnect
};

// The identity rule: master version below 15, or 15 with a slave version of 0 or below, is
// too old.
IdentityVerdict judgeIdentity(const IdentityReport& identity, int expectedModel = kSupportedModel);

}  // namespace oberin
