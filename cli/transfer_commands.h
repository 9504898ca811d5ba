#pragma once

#include <cstdio>
#include <filesystem>

#include "cli/device_session.h"
#include "cli/progress_printer.h"
#include "model/equalizer_data.h"

namespace oberin::cli {

// Where a transfer writes: its messages and its progress.
struct TransferOutput {
    std::FILE* err;
    ProgressStyle style;
};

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
