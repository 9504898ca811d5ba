#pragma once

#include "device/unit_record.h"

namespace oberin {

// Where the decoders publish the unit's records. publish() is called on the thread that read
// the report (the device worker or a thread making a synchronous request) and must not block on
// whoever takes the record: the GUI's sink hands it to the GUI thread, tests and the
// command-line tool record it (RecordingSink), the tool's readback applies it to a model.
class UnitEventSink {
public:
    virtual ~UnitEventSink() = default;
    virtual void publish(UnitRecord record) = 0;
};

}  // namespace oberin
