#include "app/unit_connection.h"

#include <chrono>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "ui/window_message.h"

namespace oberin {
namespace {

// The unit settles this long after the readback before it goes online.
constexpr auto kSettleWait = std::chrono::milliseconds(1000);
// The settle wait is taken in steps so a cancel does not wait it out.
constexpr auto kWaitStep = std::chrono::milliseconds(20);

}  // namespace

UnitConnection::UnitConnection(UnitLink& link, QObject* window, Clock& clock)
    : link_(link), clock_(clock), window_(window) {}

UnitConnection::~UnitConnection() {
    {
        const std::lock_guard lock(postMutex_);
        cancelled_ = true;
    }
    job_.join();
}

bool UnitConnection::upgradeBusy() const {
    // A status set from outside, or the device's own transfer while it runs.
    if (upgradeStatus_ == kUpgradeEntered || upgradeStatus_ == kUpgradeStarted ||
        (upgradeStatus_ == 0 && upgradeInProgress(link_.device().upgradeState()))) {
        OLOG("sys_upg_status UPG_ENTER or UPG_START\n");
        return true;
    }
    return false;
}

void UnitConnection::setState(State s) {
    if (state_ != s) {
        state_ = s;
        emit stateChanged(s);
    }
}

void UnitConnection::post(int message, int wparam) {
    const std::lock_guard lock(postMutex_);
    if (!cancelled_) {
        postWindowMessage(window_, message, wparam);
    }
}

void UnitConnection::connectUnit(bool showError) {
    if (upgradeBusy()) {
        return;
    }
    if (state_ == State::Refused) {
        // Not online, so the button offers to connect: the unit is tried anew.
        disconnectUnit();
    } else if (state_ != State::Disconnected) {
        disconnectUnit();
        return;
    }
    job_.join();
    if (!link_.open()) {
        OLOG("Can not conect usb devices, please connect devices again!\n");
        if (showError) {
            postWindowMessage(window_, msg::kConnectFailed);
        }
        return;
    }
    OLOG("Connect OK\xEF\xBC\x81\n");
    // The controls filled from the readback must not echo back to the unit.
    link_.device().DisableSend();
    cancelled_ = false;
    setState(State::Connecting);
    postWindowMessage(window_, msg::kOpenLoading);
    job_.start("Read mcu value thread", [this] { readBack(); });
}

void UnitConnection::waitForUnit() {
    for (auto waited = std::chrono::milliseconds(0); waited < kSettleWait && !cancelled_;
         waited += kWaitStep) {
        clock_.sleepFor(kWaitStep);
    }
}

void UnitConnection::readBack() {
    const ReadbackResult result = link_.readUnitStatus();
    switch (result) {
        case ReadbackResult::Read:
            waitForUnit();
            post(msg::kConnected);
            post(msg::kCloseLoading);
            break;
        case ReadbackResult::HandshakeFailed:
            post(msg::kCloseLoading);
            if (link_.handshakeRefused()) {
                post(msg::kUnitRefused);
                break;
            }
            post(msg::kConnectFailed);
            post(msg::kDisconnect);
            break;
        case ReadbackResult::OtherModel:
            post(msg::kCloseLoading);
            post(msg::kDisconnect);
            break;
        case ReadbackResult::Lost:
            post(msg::kCloseLoading);
            post(msg::kDisconnect, kUnitLost);
            break;
        case ReadbackResult::Unanswered:
            // Still plugged in, but read only in part: not shown as connected.
            post(msg::kCloseLoading);
            post(msg::kConnectFailed);
            post(msg::kDisconnect);
            break;
    }
}

bool UnitConnection::onConnected(int modelCode) {
    if (upgradeBusy() || state_ != State::Connecting) {
        return false;
    }
    job_.join();
    if (!link_.isOpen() || modelCode == -1) {
        disconnectUnit();
        return false;
    }
    setState(State::Connected);
    link_.device().EnableSend();
    return true;
}

void UnitConnection::onRefused() {
    if (upgradeBusy() || state_ != State::Connecting) {
        return;
    }
    job_.join();
    if (!link_.isOpen()) {
        disconnectUnit();
        return;
    }
    setState(State::Refused);
}

void UnitConnection::disconnectUnit() {
    if (upgradeBusy()) {
        return;
    }
    {
        const std::lock_guard lock(postMutex_);
        cancelled_ = true;
    }
    link_.device().DisableSend();
    // Closing the unit first breaks into a read still waiting for its answer, so the window
    // never waits out a time-out.
    if (link_.isOpen()) {
        link_.disconnect();
    }
    job_.join();
    setState(State::Disconnected);
}

}  // namespace oberin
