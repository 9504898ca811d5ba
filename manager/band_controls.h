#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace oberin {

// The controls of the band editor. Band b's controls carry b as their user data.
namespace band_controls {

inline std::string named(const char* format, int band) {
    char name[32];
    std::snprintf(name, sizeof name, format, band);
    return name;
}
inline std::string freq(int band) {
    return named("eq_freq_%d", band);
}
inline std::string q(int band) {
    return named("eq_q_%d", band);
}
inline std::string gain(int band) {
    return named("eq_gain_%d", band);
}
// In tenths of a dB; its range (from the skin) is the gain limit.
inline std::string slider(int band) {
    return named("eq_slider_%d", band);
}
inline std::string enable(int band) {
    return named("pt_enable_%d", band);
}

inline constexpr std::string_view kFreqPrefix = "eq_freq_";
inline constexpr std::string_view kQPrefix = "eq_q_";
inline constexpr std::string_view kGainPrefix = "eq_gain_";
inline constexpr std::string_view kSliderPrefix = "eq_slider_";
inline constexpr std::string_view kEnablePrefix = "pt_enable_";

// "${bypass_eq}" while the EQ is active, "${restore_eq}" while it is flat or bypassed.
inline constexpr std::string_view kBypassButton = "btn_bypass";
inline constexpr std::string_view kBypassText = "${bypass_eq}";
inline constexpr std::string_view kRestoreText = "${restore_eq}";
// Checked in parametric mode ("${peq_mode}"), unchecked in graphic mode ("${geq_mode}").
inline constexpr std::string_view kModeButton = "btn_arg_eq";
inline constexpr std::string_view kParametricText = "${peq_mode}";
inline constexpr std::string_view kGraphicText = "${geq_mode}";
// The response graph.
inline constexpr std::string_view kGraph = "equalizer";

}  // namespace band_controls
}  // namespace oberin
