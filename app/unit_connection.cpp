#include "app/unit_connection.h"

#include "app/window_message.h"
#include "common/debug_log.h"

namespace oberin {

UnitConnection::UnitConnection(UnitLink& link, QObject* window) : link_(link), window_(window) {}

UnitConnection::~UnitConnection() {
    joinWorker();
}

void UnitConnection::joinWorker() {
    if (worker_.joinable()) {
        worker_.join();
    }
}

void UnitConnection::setState(State s) {
    if (state_ != s) {
        state_ = s;
        emit stateChanged(s);
    }
}

void UnitConnection::connectUnit(bool showError) {
    if (state_ != State::Disconnected) {
        return;
    }
    joinWorker();
    if (!link_.open()) {
        OLOG("Can not conect usb devices, please connect devices again!\n");
        if (showError) {
            postWindowMessage(window_, msg::kConnectFailed);
        }
        return;
    }
    OLOG("Connect OK\xEF\xBC\x81\n");
    setState(State::Connecting);
    cancelled_ = false;
    QObject* window = window_.data();
    worker_ = std::thread([this, window] {
        const bool accepted = link_.announceAndHandshake();
        if (cancelled_) {
            return;
        }
        if (accepted) {
            postWindowMessage(window, msg::kConnected);
        } else if (link_.handshakeRefused()) {
            // The unit's refusal reaches the window as its own report (1239).
            postWindowMessage(window, msg::kDisconnect);
        } else {
            postWindowMessage(window, msg::kConnectFailed);
            postWindowMessage(window, msg::kDisconnect);
        }
    });
}

void UnitConnection::onConnected() {
    joinWorker();
    if (state_ == State::Connecting && link_.isOpen()) {
        setState(State::Connected);
    }
}

void UnitConnection::disconnectUnit() {
    // Closing the unit first breaks into a handshake still waiting for its answer, so the
    // window never waits out the handshake's time-out.
    cancelled_ = true;
    if (link_.isOpen()) {
        link_.disconnect();
    }
    joinWorker();
    setState(State::Disconnected);
}

}  // namespace oberin
