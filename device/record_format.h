#pragma once

#include <string>

#include "device/device_message.h"
#include "device/records.h"

namespace oberin {

// One line of text per record, the record's name followed by name=value fields, e.g.
// "EqBandReport scene=0 channel=2 band=5 freq=1000 q=5.80 gain=-3.50". Used by the
// command-line tool to print what the unit answered.
std::string formatRecord(const FilterReport& r);
std::string formatRecord(const EqBandReport& r);
std::string formatRecord(const DelayReport& r);
std::string formatRecord(const TrimReport& r);
std::string formatRecord(const ChannelValueReport& r);
std::string formatRecord(const MixReport& r);
std::string formatRecord(const LinkReport& r);
std::string formatRecord(const LockReport& r);
std::string formatRecord(const InputArrayReport& r);
std::string formatRecord(const MixTrimReport& r);
std::string formatRecord(const NoiseReport& r);
std::string formatRecord(const IrcDistanceReport& r);
std::string formatRecord(const IrcValueReport& r);
std::string formatRecord(const IrcEqReport& r);
std::string formatRecord(const IrcSpectrumReport& r);
std::string formatRecord(const SceneNameReport& r);
std::string formatRecord(const IdentityReport& r);
std::string formatRecord(const FlashVersionReport& r);
std::string formatRecord(const PasswordReport& r);

// A whole message: its record's line, or for a plain value a line naming what the value is,
// e.g. "DspValue item=2 value=-5", "CurrentScene scene=3", "HandshakeRefused".
std::string formatMessage(const DeviceMessage& message);

}  // namespace oberin
