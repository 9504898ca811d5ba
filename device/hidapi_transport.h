/*
 * Declares the hidapi-backed transport, which owns one raw device handle and closes it on
 * destruction.
 */
#pragma once

#include "device/hid_transport.h"

// Declared here so this header need not include hidapi.h.
struct hid_device_;

namespace oberin {

// The transport to a real unit through hidapi (hidraw backend on Linux).
class HidapiTransport final : public HidTransport {
public:
    HidapiTransport() = default;
    ~HidapiTransport() override;
    // Copying is removed because the handle is owned, and two copies would each close it.
    HidapiTransport(const HidapiTransport&) = delete;
    HidapiTransport& operator=(const HidapiTransport&) = delete;

    int init() override;
    bool open(std::uint16_t vendorId, std::uint16_t productId) override;
    bool isOpen() const override { return handle_ != nullptr; }
    std::optional<std::wstring> descriptorString(DescriptorString which) override;
    int setNonblocking(bool nonblocking) override;
    int write(std::span<const std::uint8_t> report) override;
    int read(std::span<std::uint8_t> buffer, int timeoutMs) override;
    void close() override;
    std::string lastError() const override;

private:
    hid_device_* handle_ = nullptr;
    // Set by the first init that succeeds; it decides whether the destructor calls hid_exit.
    bool initialised_ = false;
};

}  // namespace oberin
