#pragma once

#include <cstdint>

namespace oberin {

// The codes of the unit's automatic calibration (item 19 of group 1): the status of a run as
// the unit reports it, the failure that ends one, the control codes of IRC_Ctrl and the module
// bits of IRC_Sel_Test_Module.

// Status codes of a calibration run as the unit reports them.
namespace irc_status {
inline constexpr std::uint8_t kStart = 0;
inline constexpr std::uint8_t kSpeakerStatusTest = 1;
inline constexpr std::uint8_t kLevelTest = 2;
inline constexpr std::uint8_t kDelayTest = 3;
inline constexpr std::uint8_t kTrimTest = 4;
inline constexpr std::uint8_t kEqTest = 5;
inline constexpr std::uint8_t kSpeakerRtaTest = 6;
inline constexpr std::uint8_t kSpectrumReady = 7;  // index: the channel
inline constexpr std::uint8_t kEqReady = 8;        // index: the channel
inline constexpr std::uint8_t kDataUpdate = 9;
inline constexpr std::uint8_t kDone = 10;
inline constexpr std::uint8_t kFailed = 11;
inline constexpr std::uint8_t kExit = 12;
}  // namespace irc_status

// The control codes of IRC_Ctrl's first byte.
namespace irc_control {
inline constexpr std::uint8_t kStop = 0;
inline constexpr std::uint8_t kStart = 1;
inline constexpr std::uint8_t kApply = 2;
inline constexpr std::uint8_t kCancel = 3;
}  // namespace irc_control

// Failure codes reported with status 11.
namespace irc_failure {
inline constexpr std::uint8_t kNoVar = 0;
inline constexpr std::uint8_t kNoMic = 1;
inline constexpr std::uint8_t kNoSpeaker = 2;
inline constexpr std::uint8_t kDelay = 3;
inline constexpr std::uint8_t kTrim = 4;
inline constexpr std::uint8_t kEq = 5;
}  // namespace irc_failure

// Module bits of IRC_Sel_Test_Module: which corrections a run computes and an applied result
// changes.
inline constexpr std::uint8_t kIrcModuleEq = 0x01;
inline constexpr std::uint8_t kIrcModuleDelay = 0x02;
inline constexpr std::uint8_t kIrcModulePhase = 0x04;

}  // namespace oberin
