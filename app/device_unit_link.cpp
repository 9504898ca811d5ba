#include "app/device_unit_link.h"

#include "device/hidapi_transport.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"

namespace oberin {

DeviceUnitLink::DeviceUnitLink(std::unique_ptr<HidTransport> transport,
                               std::shared_ptr<sim::SimUnit> simulated)
    : simulated_(std::move(simulated)), device_(std::move(transport)) {}

DeviceUnitLink::~DeviceUnitLink() {
    device_.setMessageSink(nullptr);
}

bool DeviceUnitLink::open() {
    refused_ = false;
    device_.OpenHIDDevice();
    return device_.IsOpen();
}

bool DeviceUnitLink::announceAndHandshake() {
    device_.PC_Connect(1);
    const bool answered = device_.Hand_Connect();
    refused_ = answered && !device_.handshakeAccepted();
    return answered && device_.handshakeAccepted();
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

std::unique_ptr<DeviceUnitLink> makeDeviceUnitLink(bool simulate) {
    if (simulate) {
        auto unit = std::make_shared<sim::SimUnit>();
        return std::make_unique<DeviceUnitLink>(std::make_unique<sim::SimTransport>(unit), unit);
    }
    return std::make_unique<DeviceUnitLink>(std::make_unique<HidapiTransport>());
}

}  // namespace oberin
