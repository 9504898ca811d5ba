#include "tests/manager/manager_fixture.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

#include "device/protocol.h"
#include "device/unit_commands.h"
#include "device/value_encoding.h"

namespace oberin::test {
namespace {

// A queued read nothing else sends, with a counter in its scene byte: once the unit has it,
// every frame queued before it has arrived too (the queue is first in, first out).
constexpr std::uint8_t kMarkerItem = dsp_item::kInputThreshold;

bool isMarker(const sim::SimFrame& f, std::uint8_t n) {
    return f.mcmd == kGroupDsp && f.subcmd == kMarkerItem && f.optype == kOpReadRequest &&
           !f.payload.empty() && f.payload[0] == n;
}

std::string bandWords(int channel, int band, int freq, double q, double gain) {
    char text[96];
    std::snprintf(text, sizeof text, "ch%d b%d %dHz Q%.2g %.1fdB", channel, band, freq, q, gain);
    return text;
}

// Band controls with the skin's ranges, the channel selectors and the panel's buttons.
void addPanel(FakeControls& c) {
    for (int b = 0; b < kEqBands; ++b) {
        const std::string n = std::to_string(b);
        c.add("eq_freq_" + n, n);
        c.add("eq_q_" + n, n);
        c.add("eq_gain_" + n, n);
        FakeControls::Control& slider = c.add("eq_slider_" + n, n);
        slider.minimum = -200;
        slider.maximum = 120;
        c.add("pt_enable_" + n, n);
    }
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        c.add("ch_enable_" + std::to_string(ch), std::to_string(ch));
    }
    for (const char* name : {"hp_freq", "lp_freq", "hp_type", "lp_type", "hp_slop", "lp_slop"}) {
        c.add(name);
    }
    c.add("btn_bypass");
    c.add("btn_arg_eq");
    c.add("equalizer", "-1");
    // The channel strips, the speaker indicators, the output buttons and the source combo.
    for (int ch = 0; ch < kOutputChannels; ++ch) {
        const std::string n = std::to_string(ch);
        for (const char* name :
             {"ch_output_btn_", "slider_ch_volume_", "edit_ch_volume_", "slider_ch_delay_",
              "edit_ch_delay_", "ch_mute_", "ch_phase_", "ch_show_", "option_ch_in1_",
              "option_ch_in2_", "option_ch_in3_", "option_ch_in4_"}) {
            c.add(name + n, n);
        }
        c.find("slider_ch_delay_" + n)->maximum = 15000;
    }
    for (int type = 1; type <= 24; ++type) {
        c.add("speaker_" + std::to_string(type), std::to_string(type));
    }
    for (const char* name :
         {"btn_link_output", "btn_lock_output", "btn_reset_eq", "btn_reset_output", "btnConnect",
          "btn_input_source", "source_opt", "source_coax", "source_bt", "source_aux", "source_low",
          "source_hi", "source_dmp", "comb_ch_unit", "slider_main_volume", "edit_main_volume",
          "main_mute"}) {
        c.add(name);
    }
    c.find("comb_ch_unit")->selected = 0;
    c.find("slider_main_volume")->minimum = -60;
    c.find("slider_main_volume")->maximum = 6;
    c.addText("off", "Off");
}

// The writes of assignment, links and routing, named.
struct NamedItem {
    std::uint8_t item;
    const char* name;
};
constexpr NamedItem kNamedItems[] = {
    {dsp_item::kSourceSwitch, "Source_Switch_Ctrl"},
    {dsp_item::kTrim, "Trim_Ctrl"},
    {dsp_item::kMix, "Mix_Ch_Ctrl"},
    {dsp_item::kChannelType, "CH_Type_Ctrl"},
    {dsp_item::kLink, "CH_Link_Ctrl"},
    {dsp_item::kLock, "CH_Lock_Ctrl"},
    {dsp_item::kEqReset, "PEQ_Reset_Ctrl"},
    {dsp_item::kInputMixTrim, "Input_Mix_Trim_Ctrl"},
};

}  // namespace

std::string describeFrame(const sim::SimFrame& f) {
    const auto& p = f.payload;
    if (f.mcmd == kGroupDsp && f.subcmd == dsp_item::kEq && f.optype == kOpWrite &&
        p.size() == 10) {
        return "EQ_Ctrl " + bandWords(p[2], p[3], decodeU16(p[4], p[5]), p[6] + p[7] / 10.0,
                                      p[8] + p[9] / 10.0 - 18.0);
    }
    if (f.mcmd == kGroupDsp && f.subcmd == dsp_item::kFilter && f.optype == kOpWrite &&
        p.size() == 8) {
        // scene, source, channel, filter, type, frequency (2), slope
        return "Filter_Ctrl ch" + std::to_string(p[2]) + " filter" + std::to_string(p[3]) + " " +
               std::to_string(decodeU16(p[5], p[6])) + "Hz slope" + std::to_string(p[7]) + " type" +
               std::to_string(p[4]);
    }
    if (f.mcmd == kGroupDsp && f.subcmd == dsp_item::kEqBypass && f.optype == kOpWrite &&
        p.size() == 5) {
        return "PEQ_Bypass_Ctrl ch" + std::to_string(p[2]) + " " + std::to_string(p[4]);
    }
    for (const NamedItem& n : kNamedItems) {
        if (f.mcmd == kGroupDsp && f.subcmd == n.item && f.optype == kOpWrite) {
            std::string words = n.name;
            for (std::uint8_t b : p) {
                words += " " + std::to_string(b);
            }
            return words;
        }
    }
    return std::to_string(f.mcmd) + "/" + std::to_string(f.subcmd) + "/" + std::to_string(f.optype);
}

std::string describeUnitBand(const sim::SimState& state, int channel, int band) {
    const sim::SimEqBand& e = state.settings.scenes[0].outputs[channel].bands[band];
    const EqBandValue v = decodeEqBand(e);
    return bandWords(channel, band, v.frequency, v.q, v.gain);
}

ManagerFixture::ManagerFixture()
    : ManagerFixture(fakeClock, sim::SimTiming{{}, std::chrono::milliseconds(11000)}) {}

ManagerFixture::ManagerFixture(Clock& clock, sim::SimTiming timing)
    : unit(std::make_shared<sim::SimUnit>(clock, timing)),
      device(std::make_unique<sim::SimTransport>(unit), clock) {
    addPanel(controls);
    device.OpenHIDDevice();
    manager = std::make_unique<EqualizerManager>(device, controls, modeView, prompt, linkChooser);
    manager->unitConnected();
    sent();
}

ManagerFixture::~ManagerFixture() {
    manager.reset();
    device.CloseHIDDevice(false);
}

bool ManagerFixture::notify(std::string_view type, std::string_view sender, int index) {
    return manager->handle(ControlEvent{std::string(type), std::string(sender), index});
}

void ManagerFixture::type(const std::string& box, std::string_view text, int index) {
    controls.setText(box, text);
    notify(notify::kReturn, box, index);
}

int ManagerFixture::pointNear(double hz) const {
    int best = 0;
    const auto distance = [&](int p) {
        return std::fabs(std::log(view.curveFreq.at(static_cast<size_t>(p)) / hz));
    };
    for (int p = 1; p < kResponsePoints; ++p) {
        if (distance(p) < distance(best)) {
            best = p;
        }
    }
    return best;
}

std::vector<std::string> ManagerFixture::sent() {
    const std::uint8_t start = marker_;
    const std::uint8_t end = ++marker_;
    // Sending may be off (no unit): the marker still has to reach the unit.
    const bool wasEnabled = device.sendEnabled();
    device.EnableSend();
    UnitCommands(device).Get_Input_Threshold(end, 0, Delivery::Queued);
    if (!wasEnabled) {
        device.DisableSend();
    }
    std::vector<sim::SimUnit::ReceivedFrame> frames;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        frames = unit->receivedFrames();
        if (!frames.empty() && isMarker(frames.back().frame, end)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<std::string> out;
    bool after = start == 0;
    for (const auto& r : frames) {
        if (isMarker(r.frame, end)) {
            break;
        }
        if (isMarker(r.frame, start)) {
            after = true;
        } else if (after) {
            out.push_back(describeFrame(r.frame));
        }
    }
    return out;
}

}  // namespace oberin::test
