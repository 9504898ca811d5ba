#pragma once

namespace oberin {

// The model number the unit reports in its identity and carries in its firmware images.
inline constexpr int kSupportedModel = 34;

// What a KX470 holds, as its commands address it. The device link, the simulated unit, the
// audio model, the profile files and the graph all size their arrays by these, so they are
// stated once here.
inline constexpr int kOutputChannels = 6;
inline constexpr int kInputChannels = 4;
inline constexpr int kInputSources = 7;
// EQ bands of each output channel and of each input channel.
inline constexpr int kEqBands = 31;
inline constexpr int kInputEqBands = 31;
// Stored scenes beside the live setting, numbered 1-10.
inline constexpr int kStoredScenes = 10;
// A scene name on the wire and in the files: eight UTF-16LE code units.
inline constexpr int kSceneNameBytes = 16;
// Points of every response curve; all curves share one frequency grid.
inline constexpr int kResponsePoints = 512;

}  // namespace oberin
