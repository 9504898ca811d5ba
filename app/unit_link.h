#pragma once

namespace oberin {

class DspDevice;

// The unit as the application shell drives it: open it, announce the PC, perform the
// handshake, leave. The device layer implements it (DeviceUnitLink). The equalizer manager
// sends its edits through the device object behind it.
class UnitLink {
public:
    virtual ~UnitLink() = default;

    // The device object of this link; it exists (and queues or drops edits) whether or not a
    // unit is open.
    virtual DspDevice& device() = 0;

    // Opens the unit; false when none answers to the vendor and product id.
    virtual bool open() = 0;
    virtual bool isOpen() const = 0;
    // PC_Connect(1) and Hand_Connect, blocking (up to the handshake's 10 s). True when the
    // unit answered and accepted; its identity is posted to the main window as a report.
    virtual bool announceAndHandshake() = 0;
    // True after an answered handshake that the unit refused.
    virtual bool handshakeRefused() const = 0;
    // PC_Connect(0) while the handle is open, then close it.
    virtual void disconnect() = 0;

    // The simulated unit can be pulled out and plugged in again.
    virtual bool simulated() const { return false; }
    virtual bool simulatedPresent() const { return true; }
    virtual void setSimulatedPresent(bool) {}
};

}  // namespace oberin
