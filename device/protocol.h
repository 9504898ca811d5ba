/*
 * Byte values of the unit's frame protocol: operation codes, the status bytes of acknowledgements,
 * the command groups and each group's item numbers, with the unit's USB ids and the read
 * time-outs. A body names the item first and the operation second (splitBody), while the group
 * travels as the frame's mcmd byte, and decoders are found by the triple of group, item and
 * operation. Items are uint8_t constants so they can be template arguments: records.h turns each
 * into a record type of its own, and KtvEffect takes its enumerator values from ktv_item.
 */
#pragma once

#include <cstdint>

#include "device/dimensions.h"

namespace oberin {

// Operations (optype).
inline constexpr std::uint8_t kOpWrite = 0xBB;        // PC to unit: write a value or run a command
inline constexpr std::uint8_t kOpReadRequest = 0x66;  // PC to unit: ask for a report
inline constexpr std::uint8_t kOpReport = 0xDD;       // unit to PC: data report
inline constexpr std::uint8_t kOpAck = 0xEE;          // unit to PC: acknowledgement

// The first payload byte of an acknowledgement; 0xF0 only in the handshake report.
inline constexpr std::uint8_t kStatusReady = 0x0A;
inline constexpr std::uint8_t kStatusNotReady = 0x60;
inline constexpr std::uint8_t kStatusRefused = 0xF0;

// Command groups (mcmd).
inline constexpr std::uint8_t kGroupDsp = 1;
// The group sits in the frame's fourth byte, after the two sync bytes and the length (AA 55 LEN
// mcmd), which is where reportDump reads it.
inline constexpr std::uint8_t kGroupScene = 2;
inline constexpr std::uint8_t kGroupSystem = 3;
inline constexpr std::uint8_t kGroupKtv = 7;

// The unit's USB ids.
inline constexpr std::uint16_t kUnitVendorId = 0x0483;
inline constexpr std::uint16_t kUnitProductId = 0x5750;

// Items of group 1, DSP parameters.
namespace dsp_item {
inline constexpr std::uint8_t kSourceConfig = 0;
inline constexpr std::uint8_t kSourceSwitch = 1;
inline constexpr std::uint8_t kVolume = 2;
inline constexpr std::uint8_t kSubwooferVolume = 3;
// The main mute is a single value (MainMuteReport); the per-channel mute is the separate item
// kMuteChannel (MuteReport).
inline constexpr std::uint8_t kMute = 4;
inline constexpr std::uint8_t kFilter = 5;
// Each item's number is also a template argument, so BandReport<kEq> and BandReport<kInputEq> stay
// different types only while the two numbers differ; giving two items the same number would merge
// their record types.
inline constexpr std::uint8_t kEq = 6;
inline constexpr std::uint8_t kDelay = 7;
inline constexpr std::uint8_t kTrim = 8;
inline constexpr std::uint8_t kMuteChannel = 9;
inline constexpr std::uint8_t kPhase = 10;
inline constexpr std::uint8_t kMix = 11;
inline constexpr std::uint8_t kRemap = 12;
inline constexpr std::uint8_t kChannelType = 13;
inline constexpr std::uint8_t kLink = 14;
inline constexpr std::uint8_t kLock = 15;
inline constexpr std::uint8_t kAllBypass = 16;
inline constexpr std::uint8_t kEqReset = 17;
inline constexpr std::uint8_t kEqBypass = 18;
// The calibration records (IrcValueReport and the others) carry no kItem, so these items are not
// named by the records themselves.
inline constexpr std::uint8_t kIrcControl = 19;
inline constexpr std::uint8_t kIrcDistance = 20;
inline constexpr std::uint8_t kIrcTrim = 21;
inline constexpr std::uint8_t kIrcEq = 22;
inline constexpr std::uint8_t kIrcSpeakerSize = 23;
inline constexpr std::uint8_t kIrcSpeakerPhase = 24;
inline constexpr std::uint8_t kIrcSpeakerLevel = 25;
inline constexpr std::uint8_t kIrcSpectrum = 26;
inline constexpr std::uint8_t kIrcNoiseLevel = 27;
inline constexpr std::uint8_t kIrcRta = 28;
inline constexpr std::uint8_t kIrcTestMic = 29;
inline constexpr std::uint8_t kIrcTestModule = 30;
inline constexpr std::uint8_t kInputTrim = 32;
inline constexpr std::uint8_t kInputMute = 33;
inline constexpr std::uint8_t kInputPhase = 34;
inline constexpr std::uint8_t kInputEq = 35;
inline constexpr std::uint8_t kInputMixTrim = 36;
inline constexpr std::uint8_t kInputThreshold = 38;
inline constexpr std::uint8_t kInputNoise = 39;
// Together with kLink these give the three LinkStateReport types: channel link, trim link and
// delay link.
inline constexpr std::uint8_t kTrimLink = 48;
inline constexpr std::uint8_t kDelayLink = 49;
}  // namespace dsp_item

// Items of group 2, scenes, scene data and DSP flash upgrade.
namespace scene_item {
inline constexpr std::uint8_t kFlashUpgradeStart = 3;
inline constexpr std::uint8_t kFlashUpgradeData = 4;
inline constexpr std::uint8_t kFlashUpgradeFinish = 5;
inline constexpr std::uint8_t kSave = 8;
inline constexpr std::uint8_t kRead = 9;
inline constexpr std::uint8_t kDelete = 10;
inline constexpr std::uint8_t kName = 11;
inline constexpr std::uint8_t kData = 12;
inline constexpr std::uint8_t kUnnamedRequest = 13;
inline constexpr std::uint8_t kCurrent = 14;
}  // namespace scene_item

// Items of group 3, system and MCU.
namespace system_item {
inline constexpr std::uint8_t kMcuUpgradeEnter = 1;
inline constexpr std::uint8_t kMcuUpgradeStart = 2;
inline constexpr std::uint8_t kMcuUpgradeData = 3;
inline constexpr std::uint8_t kMcuUpgradeFinish = 4;
inline constexpr std::uint8_t kHandshake = 8;
inline constexpr std::uint8_t kFlashVersion = 11;
inline constexpr std::uint8_t kBootloaderVersion = 12;
// reportDump hides the payload of every group 3 frame with this item, whatever its operation, so
// changing this number changes which bytes are masked in dumps.
inline constexpr std::uint8_t kPassword = 13;
inline constexpr std::uint8_t kPcConnect = 31;
inline constexpr std::uint8_t kMcuInit = 96;
inline constexpr std::uint8_t kMcuReboot = 143;
inline constexpr std::uint8_t kFactoryDefault = 144;
inline constexpr std::uint8_t kPowerOffDelay = 145;
inline constexpr std::uint8_t kMcu2UpgradeEnter = 160;
inline constexpr std::uint8_t kMcu2UpgradeStart = 161;
inline constexpr std::uint8_t kMcu2UpgradeData = 162;
inline constexpr std::uint8_t kMcu2UpgradeFinish = 163;
}  // namespace system_item

// Items of group 7, KTV effects.
namespace ktv_item {
// Each KtvEffect enumerator has the value of its item here, and formatRecord prints that value as
// the item of a KtvValue line.
inline constexpr std::uint8_t kMicVolume = 1;
inline constexpr std::uint8_t kMusicVolume = 2;
inline constexpr std::uint8_t kHowling = 3;
inline constexpr std::uint8_t kEchoLevel = 4;
inline constexpr std::uint8_t kEchoDelay = 5;
inline constexpr std::uint8_t kReverbLevel = 6;
inline constexpr std::uint8_t kReverbTime = 7;
inline constexpr std::uint8_t kVoiceChanger = 8;
inline constexpr std::uint8_t kBassGain = 9;
inline constexpr std::uint8_t kTrebleGain = 10;
}  // namespace ktv_item

// Read time-outs of the synchronous path, in milliseconds.
inline constexpr int kReadTimeoutMs = 10000;
// The factory-default wait is three times the usual read time-out and the short one a twentieth of
// it: 30000, 10000 and 500 ms.
inline constexpr int kShortReadTimeoutMs = 500;
inline constexpr int kFactoryDefaultTimeoutMs = 30000;

}  // namespace oberin
