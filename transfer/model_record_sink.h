#pragma once

#include <vector>

#include "device/unit_event_sink.h"
#include "model/equalizer_data.h"
#include "transfer/unit_records.h"

namespace oberin {

// A sink that applies each record to a model at once, on the thread that read it
// (applyRecord). For a model no other thread touches while the unit is read, as in the
// command-line tool, where one thread makes every exchange. Keeps the warnings of the values
// the unit reported outside their limits.
class ModelRecordSink final : public UnitEventSink {
public:
    explicit ModelRecordSink(EqualizerData& data) : data_(data) {}
    void publish(UnitRecord record) override {
        RecordOutcome out = applyRecord(data_, record);
        warnings_.insert(warnings_.end(), out.warnings.begin(), out.warnings.end());
    }
    const std::vector<ValueWarning>& warnings() const { return warnings_; }

private:
    EqualizerData& data_;
    std::vector<ValueWarning> warnings_;
};

}  // namespace oberin
