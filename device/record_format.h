#pragma once

#include <string>

#include "device/unit_record.h"

namespace oberin {

// One line of text per record, the record's name followed by name=value fields, e.g.
// "EqBandReport scene=0 channel=2 band=5 freq=1000 q=5.80 gain=-3.50"; a plain value names
// what it is, e.g. "DspValue item=2 value=-5", "CurrentScene scene=3", "HandshakeRefused".
// Used by the command-line tool to print what the unit answered.
std::string formatRecord(const UnitRecord& record);

}  // namespace oberin
