#include "app/device_unit_link.h"

#include "sim/select_transport.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"

namespace oberin {

DeviceUnitLink::DeviceUnitLink(std::unique_ptr<HidTransport> transport, sim::SimUnit* simulated,
                               Clock& clock)
    : simulated_(simulated), device_(std::move(transport), clock) {}

DeviceUnitLink::~DeviceUnitLink() {
    device_.setEventSink(nullptr);
}

bool DeviceUnitLink::open() {
    refused_ = false;
    return device_.OpenHIDDevice() == DspResult::Ok;
}

ReadbackResult DeviceUnitLink::readUnitStatus() {
    const ReadbackResult result = oberin::readUnitStatus(device_);
    refused_ = result == ReadbackResult::HandshakeFailed && device_.handshakeAnswered();
    return result;
}

void DeviceUnitLink::disconnect() {
    device_.CloseHIDDevice(true);
}

bool DeviceUnitLink::simulatedPresent() const {
    return simulated_ == nullptr || simulated_->present();
}

void DeviceUnitLink::setSimulatedPresent(bool on) {
    if (simulated_ == nullptr) {
        return;
    }
    if (on) {
        simulated_->plug();
    } else {
        simulated_->unplug();
    }
}

std::unique_ptr<DeviceUnitLink> makeDeviceUnitLink(bool simulate, const sim::SimStart& start) {
    std::unique_ptr<HidTransport> transport = sim::selectTransport(simulate);
    auto* simulated = dynamic_cast<sim::SimTransport*>(transport.get());
    sim::SimUnit* unit = simulated != nullptr ? &simulated->unit() : nullptr;
    if (unit != nullptr) {
        start.applyTo(*unit);
    }
    return std::make_unique<DeviceUnitLink>(std::move(transport), unit);
}

}  // namespace oberin
