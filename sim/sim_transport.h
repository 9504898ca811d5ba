#pragma once

#include <memory>

#include "device/hid_transport.h"
#include "sim/sim_unit.h"

namespace oberin::sim {

// The transport of --simulate: hands DspDevice's reports to a SimUnit. The unit is shared so
// tests (and a GUI's simulation controls) can inject faults while the device owns the
// transport.
class SimTransport final : public HidTransport {
public:
    explicit SimTransport(std::shared_ptr<SimUnit> unit);

    int init() override { return 0; }
    bool open(std::uint16_t vendorId, std::uint16_t productId) override;
    bool isOpen() const override { return open_; }
    std::optional<std::wstring> descriptorString(DescriptorString which) override;
    int setNonblocking(bool) override { return open_ ? 0 : -1; }
    int write(std::span<const std::uint8_t> report) override;
    int read(std::span<std::uint8_t> buffer, int timeoutMs) override;
    void close() override;
    std::string lastError() const override;
    bool simulated() const override { return true; }

    SimUnit& unit() { return *unit_; }

private:
    std::shared_ptr<SimUnit> unit_;
    bool open_ = false;
    std::uint64_t handle_ = SimUnit::kAnyHandle;
    std::string error_;
};

}  // namespace oberin::sim
