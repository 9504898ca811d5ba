#pragma once

#include "device/unit_event_sink.h"
#include "model/equalizer_data.h"
#include "transfer/unit_records.h"

namespace oberin {

// A sink that applies each record to a model at once, on the thread that read it
// (applyRecord). For a model no other thread touches while the unit is read, as in the
// command-line tool, where one thread makes every exchange.
class ModelRecordSink final : public UnitEventSink {
public:
    explicit ModelRecordSink(EqualizerData& data) : data_(data) {}
    void publish(UnitRecord record) override { applyRecord(data_, record); }

private:
    EqualizerData& data_;
};

}  // namespace oberin
