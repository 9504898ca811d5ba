#pragma once

#include "transfer/unit_readback.h"

namespace oberin {

class DspDevice;

// The unit as the application shell drives it: open it, read it back, leave. The device layer
// implements it (DeviceUnitLink). The equalizer manager sends its edits through the device
// object behind it.
class UnitLink {
public:
    virtual ~UnitLink() = default;

    // The device object of this link; it exists (and queues or drops edits) whether or not a
    // unit is open.
    virtual DspDevice& device() = 0;

    // Opens the unit; false when none answers to the vendor and product id.
    virtual bool open() = 0;
    virtual bool isOpen() const = 0;
    // The connect readback (readUnitStatus): PC_Connect(1), the handshake (up to 10 s) and,
    // with the supported model, the live scene and the scene names, blocking. The identity and
    // every value reach the main window as the unit's reports. Ends at once when the unit is
    // closed from another thread.
    virtual ReadbackResult readUnitStatus() = 0;
    // True after an answered handshake that the unit refused (it reported so itself).
    virtual bool handshakeRefused() const = 0;
    // PC_Connect(0) while the handle is open, then close it.
    virtual void disconnect() = 0;

    // The simulated unit can be pulled out and plugged in again.
    virtual bool simulated() const { return false; }
    virtual bool simulatedPresent() const { return true; }
    virtual void setSimulatedPresent(bool) {}
};

}  // namespace oberin
