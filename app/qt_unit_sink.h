#pragma once

#include <QObject>
#include <memory>

#include "device/unit_event_sink.h"
#include "device/unit_events.h"

namespace oberin {

// The GUI's UnitEventSink: each record the device publishes on its threads travels to the GUI
// thread inside one posted event and is dispatched there to the windows subscribed to its type
// (events()). Records nobody subscribed to are dropped. Create and destroy it on the GUI thread,
// and take it off the device (setEventSink(nullptr)) before it goes.
class QtUnitSink final : public UnitEventSink {
public:
    QtUnitSink();
    ~QtUnitSink() override;
    QtUnitSink(const QtUnitSink&) = delete;
    QtUnitSink& operator=(const QtUnitSink&) = delete;

    void publish(UnitRecord record) override;

    UnitEvents& events() { return events_; }

private:
    class Relay;

    UnitEvents events_;
    // Lives on the GUI thread; the posted records are delivered to it and die with it.
    std::unique_ptr<Relay> relay_;
};

}  // namespace oberin
