/*
 * Adapts the HidTransport calls to a shared SimUnit. open checks the ids, attaches and keeps the
 * unit's handle. write, read and close pass that handle on, so a connection goes stale when the
 * unit leaves the bus. Until open succeeds, write and read return -1 with "device not open".
 */
#include "sim/sim_transport.h"

#include "device/protocol.h"

namespace oberin::sim {

SimTransport::SimTransport(std::shared_ptr<SimUnit> unit) : unit_(std::move(unit)) {}

bool SimTransport::open(std::uint16_t vendorId, std::uint16_t productId) {
    // Cleared first, so a refused or failed open leaves the transport closed.
    open_ = false;
    if (vendorId != kUnitVendorId || productId != kUnitProductId) {
        return false;
    }
    const auto handle = unit_->attach();
    open_ = handle.has_value();
    handle_ = handle.value_or(SimUnit::kAnyHandle);
    return open_;
}

std::optional<std::wstring> SimTransport::descriptorString(DescriptorString which) {
    if (!open_) {
        return std::nullopt;
    }
    switch (which) {
        case DescriptorString::Manufacturer:
        // Indexed1 answers like the manufacturer string, and an enum value outside these cases
        // gets nullopt.
        case DescriptorString::Indexed1:
            return L"Oberin (simulated)";
        case DescriptorString::Product:
            return L"KX470 (simulated)";
        case DescriptorString::SerialNumber:
            return L"SIM-0001";
    }
    return std::nullopt;
}

int SimTransport::write(std::span<const std::uint8_t> report) {
    if (!open_) {
        error_ = "device not open";
        return -1;
    }
    const int n = unit_->receiveOutputReport(report, handle_);
    if (n < 0) {
        // error_ changes only on failure, so lastError keeps the previous message after a success.
        error_ = unit_->lastError();
    }
    return n;
}

int SimTransport::read(std::span<std::uint8_t> buffer, int timeoutMs) {
    if (!open_) {
        error_ = "device not open";
        return -1;
    }
    const int n = unit_->readInputReport(buffer, timeoutMs, handle_);
    if (n < 0) {
        error_ = unit_->lastError();
    }
    return n;
}

void SimTransport::close() {
    if (open_) {
        unit_->detach(handle_);
    }
    open_ = false;
}

std::string SimTransport::lastError() const {
    return error_;
}

}  // namespace oberin::sim
