#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/device_session.h"
#include "cli/progress_printer.h"
#include "model/equalizer_data.h"
#include "transfer/model_record_sink.h"

namespace oberin::cli {

// Where a transfer writes: its messages and its progress.
struct TransferOutput {
    std::FILE* err;
    ProgressStyle style;
};

// Routes the unit's records into a model while it lives.
class RecordsInto {
public:
    RecordsInto(DeviceSession& session, EqualizerData& data);
    ~RecordsInto();
    const std::vector<ValueWarning>& warnings() const { return sink_.warnings(); }
    RecordsInto(const RecordsInto&) = delete;
    RecordsInto& operator=(const RecordsInto&) = delete;

private:
    DeviceSession& session_;
    ModelRecordSink sink_;
};

// Shakes hands and reads the whole unit (live setting, stored scenes and names) into `data`,
// with its progress and the values it held on `err`. False, with a sentence led by `what`,
// when the unit is not the supported one, stops answering or is lost part-way.
bool readUnitInto(DeviceSession& session, EqualizerData& data, const std::string& what,
                  const TransferOutput& io);

// `backup FILE.wpf` on an open unit: shakes hands, reads the whole unit into a fresh model and
// writes it as a whole-unit file. 0 when written; 1 with a sentence on `err` when the unit is
// not the supported one, stops answering or is lost part-way (no file is written then; a file
// already at `path` stays as it was) or the file cannot be written.
int backupUnit(DeviceSession& session, const std::filesystem::path& path, const TransferOutput& io);

// `restore FILE.wpf` on an open unit, with the file already read into `data`: shakes hands,
// pushes the whole unit and waits while the unit stores it. 0 when every write was taken; 1
// with a sentence on `err` otherwise.
int restoreUnit(DeviceSession& session, const EqualizerData& data, const TransferOutput& io);

}  // namespace oberin::cli
