#pragma once

#include "device/device_message.h"
#include "model/equalizer_data.h"
#include "transfer/unit_records.h"

namespace oberin {

// A message sink that applies each record to a model at once, on the thread that read it
// (applyRecord). For a model no other thread touches while the unit is read, as in the
// command-line tool, where one thread makes every exchange.
class ModelRecordSink final : public MessageSink {
public:
    explicit ModelRecordSink(EqualizerData& data) : data_(data) {}
    void post(DeviceMessage message) override { applyRecord(data_, message); }

private:
    EqualizerData& data_;
};

}  // namespace oberin
