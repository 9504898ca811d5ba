#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace oberin {

// The descriptor strings read at open time (for the log only).
enum class DescriptorString { Manufacturer, Product, SerialNumber, Indexed1 };

// The seam between DspDevice and a USB HID unit: the few hidapi calls the link needs.
// HidapiTransport talks to a real unit; SimTransport (sim/) to the simulated one. Which one is
// used is decided once, when DspDevice is constructed.
//
// DspDevice calls a transport from one thread at a time (its exchange lock), as hidapi requires;
// implementations need no locking of their own for that.
class HidTransport {
public:
    virtual ~HidTransport() = default;

    // hid_init: 0 on success, negative on failure.
    virtual int init() = 0;
    // hid_open by vendor and product id, no serial number. False when no unit answers.
    virtual bool open(std::uint16_t vendorId, std::uint16_t productId) = 0;
    virtual bool isOpen() const = 0;
    // nullopt when the string cannot be read.
    virtual std::optional<std::wstring> descriptorString(DescriptorString which) = 0;
    // hid_set_nonblocking: 0 on success, -1 on failure.
    virtual int setNonblocking(bool nonblocking) = 0;
    // Writes one output report (report id in byte 0). Bytes written, or -1 on failure.
    virtual int write(std::span<const std::uint8_t> report) = 0;
    // Waits up to timeoutMs for one input report. Bytes read, 0 on time-out, -1 on failure
    // (for instance an unplugged unit).
    virtual int read(std::span<std::uint8_t> buffer, int timeoutMs) = 0;
    // Closes the handle; a no-op when closed.
    virtual void close() = 0;
    // The text of the last failure (hid_error), UTF-8.
    virtual std::string lastError() const = 0;
    // The simulated unit rather than hardware: only it may be sent its own test firmware.
    virtual bool simulated() const { return false; }
};

}  // namespace oberin
