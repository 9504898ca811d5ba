// The kinds of edit a user makes on the window's controls, and the unit's state compared with
// the model's, for the tests that edit at random.
#include "tests/manager/edit_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <tuple>

#include "transfer/model_record_sink.h"
#include "transfer/unit_readback.h"

namespace oberin::test {

int between(Rng& rng, int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

namespace {
std::string n(int i) {
    return std::to_string(i);
}

void clickToggle(ManagerFixture& f, const std::string& name, int index) {
    f.controls.setChecked(name, !f.controls.checked(name), false);
    f.notify(notify::kClick, name, index);
}

void selectToggle(ManagerFixture& f, const std::string& name, int index) {
    f.controls.setChecked(name, !f.controls.checked(name), false);
    f.notify(notify::kSelectChanged, name, index);
}

std::string decimal(Rng& rng, int lo, int hi, int tenths) {
    const int v = between(rng, lo * tenths, hi * tenths);
    return n(v / tenths) + "." + n(std::abs(v % tenths));
}

}  // namespace

const std::vector<EditKind>& editKinds() {
    static const std::vector<EditKind> kinds = {
        {"select channel",
         [](auto& f, auto& rng) {
             const int c = between(rng, 0, kOutputChannels - 1);
             f.notify(notify::kClick, "ch_enable_" + n(c), c);
         }},
        {"band gain slider",
         [](auto& f, auto& rng) {
             const int b = between(rng, 0, kEqBands - 1);
             f.controls.setValue("eq_slider_" + n(b), between(rng, -200, 120));
             f.notify(between(rng, 0, 1) ? notify::kValueChanged : notify::kMoveValueChanged,
                      "eq_slider_" + n(b), b);
         }},
        {"band gain typed",
         [](auto& f, auto& rng) {
             const int b = between(rng, 0, kEqBands - 1);
             f.type("eq_gain_" + n(b), decimal(rng, -20, 14, 10), b);
         }},
        {"band frequency typed",
         [](auto& f, auto& rng) {
             const int b = between(rng, 0, kEqBands - 1);
             f.type("eq_freq_" + n(b), n(between(rng, 10, 22000)), b);
         }},
        {"band Q typed",
         [](auto& f, auto& rng) {
             const int b = between(rng, 0, kEqBands - 1);
             f.type("eq_q_" + n(b), decimal(rng, 0, 10, 100), b);
         }},
        {"band step",
         [](auto& f, auto& rng) {
             const int b = between(rng, 0, kEqBands - 1);
             const char* box[] = {"eq_freq_", "eq_q_", "eq_gain_"};
             f.notify(between(rng, 0, 1) ? notify::kValueChangedUp : notify::kValueChangedDown,
                      box[between(rng, 0, 2)] + n(b), b);
         }},
        {"band enable",
         [](auto& f, auto& rng) {
             const int b = between(rng, 0, kEqBands - 1);
             clickToggle(f, "pt_enable_" + n(b), b);
         }},
        {"graph drag",
         [](auto& f, auto& rng) {
             const int b = between(rng, 0, kEqBands - 1);
             EqBand band = f.view.band(b);
             band.freq = between(rng, kMinFrequency, kMaxFrequency);
             band.gain = static_cast<float>(between(rng, -180, 120)) / 10.0f;
             f.view.dragBand(b, band);
             f.notify(notify::kEqualizerEq, "equalizer", b);
         }},
        {"crossover drag",
         [](auto& f, auto& rng) {
             const int hz = between(rng, kMinFrequency, kMaxFrequency);
             if (between(rng, 0, 1)) {
                 f.view.dragHighPass(hz);
                 f.notify(notify::kEqualizerHp, "equalizer", -1);
             } else {
                 f.view.dragLowPass(hz);
                 f.notify(notify::kEqualizerLp, "equalizer", -1);
             }
         }},
        {"crossover frequency typed",
         [](auto& f, auto& rng) {
             f.type(between(rng, 0, 1) ? "hp_freq" : "lp_freq", n(between(rng, 10, 22000)), -1);
         }},
        {"crossover type or slope",
         [](auto& f, auto& rng) {
             const char* combo[] = {"hp_type", "lp_type", "hp_slop", "lp_slop"};
             const std::string name = combo[between(rng, 0, 3)];
             f.controls.setSelectedIndex(name, between(rng, 0, name.ends_with("type") ? 2 : 7));
             f.notify(notify::kItemSelect, name, -1);
         }},
        {"channel level typed",
         [](auto& f, auto& rng) {
             const int c = between(rng, 0, kOutputChannels - 1);
             f.type("edit_ch_volume_" + n(c), n(between(rng, -70, 10)), c);
         }},
        {"channel level slider",
         [](auto& f, auto& rng) {
             const int c = between(rng, 0, kOutputChannels - 1);
             f.controls.setValue("slider_ch_volume_" + n(c), between(rng, -60, 0));
             f.notify(notify::kValueChanged, "slider_ch_volume_" + n(c), c);
         }},
        {"channel delay typed",
         [](auto& f, auto& rng) {
             const int c = between(rng, 0, kOutputChannels - 1);
             f.type("edit_ch_delay_" + n(c), decimal(rng, 0, 16, 100), c);
         }},
        {"channel delay slider",
         [](auto& f, auto& rng) {
             const int c = between(rng, 0, kOutputChannels - 1);
             f.controls.setValue("slider_ch_delay_" + n(c), between(rng, 0, 15000));
             f.notify(notify::kMoveValueChanged, "slider_ch_delay_" + n(c), c);
         }},
        {"delay unit",
         [](auto& f, auto& rng) {
             f.controls.setSelectedIndex("comb_ch_unit", between(rng, 0, 2));
             f.notify(notify::kItemSelect, "comb_ch_unit", -1);
         }},
        {"mute or phase",
         [](auto& f, auto& rng) {
             const int c = between(rng, 0, kOutputChannels - 1);
             selectToggle(f, (between(rng, 0, 1) ? "ch_mute_" : "ch_phase_") + n(c), c);
         }},
        {"main volume",
         [](auto& f, auto& rng) {
             if (between(rng, 0, 1)) {
                 f.type("edit_main_volume", n(between(rng, -70, 10)), -1);
             } else {
                 f.controls.setValue("slider_main_volume", between(rng, -60, 6));
                 f.notify(notify::kValueChanged, "slider_main_volume", -1);
             }
         }},
        {"main mute", [](auto& f, auto&) { selectToggle(f, "main_mute", -1); }},
        {"speaker type",
         [](auto& f, auto& rng) {
             const int t = between(rng, 1, 24);
             f.notify(notify::kClick, "speaker_" + n(t), t);
         }},
        {"link",
         [](auto& f, auto& rng) {
             LinkChooser::Pairs pairs;
             if (between(rng, 0, 2) > 0) {
                 const int a = between(rng, 0, 2) * 2;
                 pairs.push_back({a, a + 1});
             }
             f.linkChooser.answers.push_back(pairs);
             clickToggle(f, "btn_link_output", -1);
             f.linkChooser.answers.clear();
         }},
        {"lock", [](auto& f, auto&) { clickToggle(f, "btn_lock_output", -1); }},
        {"bypass",
         [](auto& f, auto& rng) {
             f.prompt.answers.push_back(between(rng, 0, 1) == 1);
             clickToggle(f, "btn_bypass", -1);
             f.prompt.answers.clear();
         }},
        {"reset",
         [](auto& f, auto& rng) {
             f.prompt.answers.push_back(true);
             f.notify(notify::kClick, between(rng, 0, 1) ? "btn_reset_eq" : "btn_reset_output", -1);
             f.prompt.answers.clear();
         }},
        {"input source",
         [](auto& f, auto& rng) {
             f.controls.setSelectedIndex("btn_input_source", between(rng, 0, 6));
             f.notify(notify::kItemSelect, "btn_input_source", -1);
         }},
        {"routing",
         [](auto& f, auto& rng) {
             const int c = between(rng, 0, kOutputChannels - 1);
             selectToggle(f, "option_ch_in" + n(between(rng, 1, 4)) + "_" + n(c), c);
         }},
    };
    return kinds;
}

// What the unit reports of the live scene, read through a sink of its own so the manager's
// model is left as it is.
std::unique_ptr<EqualizerData> readBack(ManagerFixture& f) {
    auto read = std::make_unique<EqualizerData>();
    ModelRecordSink sink(*read);
    f.device.setEventSink(&sink);
    const ReadbackResult result = readUnitStatus(f.device);
    f.device.setEventSink(nullptr);
    EXPECT_EQ(result, ReadbackResult::Read);
    return read;
}

// Every field the unit holds of the live scene that differs between the model and the unit's
// report, on the steps the wire carries.
std::vector<std::string> differences(const SceneProfile& model, const SceneProfile& unit) {
    std::vector<std::string> out;
    const auto check = [&](bool same, const std::string& what, double m, double u) {
        if (!same) {
            out.push_back(what + ": model " + std::to_string(m) + ", unit " + std::to_string(u));
        }
    };
    const auto exact = [&](const std::string& what, double m, double u) {
        check(m == u, what, m, u);
    };
    const auto near = [&](const std::string& what, double m, double u, double step) {
        check(std::fabs(m - u) < step / 2, what, m, u);
    };
    exact("main volume", model.mainVolume, unit.mainVolume);
    exact("main mute", model.mainVolumeMute, unit.mainVolumeMute);
    exact("link mode", model.linkMode, unit.linkMode);
    exact("lock mode", model.lockMode, unit.lockMode);
    exact("current source", model.currentSource, unit.currentSource);
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const std::string ch = "channel " + n(c) + " ";
        const ChannelSettings& m = model.channels[i];
        const ChannelSettings& u = unit.channels[i];
        exact(ch + "speaker type", model.outputs[i], unit.outputs[i]);
        exact(ch + "link partner", model.linkOutputs[i], unit.linkOutputs[i]);
        near(ch + "level", std::trunc(m.gain), u.gain, 1.0);
        near(ch + "delay", m.delay, u.delay, 0.001);
        exact(ch + "mute", m.mute, u.mute);
        exact(ch + "phase", m.phase, u.phase);
        exact(ch + "EQ bypass", m.bypass, u.bypass);
        for (const auto& [name, mf, uf] :
             {std::tuple{"high-pass", &m.crossover.hp, &u.crossover.hp},
              std::tuple{"low-pass", &m.crossover.lp, &u.crossover.lp}}) {
            exact(ch + name + " frequency", mf->fs, uf->fs);
            exact(ch + name + " type", mf->type, uf->type);
            exact(ch + name + " slope", mf->slope, uf->slope);
        }
        for (int s = 0; s < kInputSources; ++s) {
            exact(ch + "routing of source " + n(s), model.inputs[static_cast<std::size_t>(s)][i],
                  unit.inputs[static_cast<std::size_t>(s)][i]);
        }
        const auto mb = model.bandsOf(c);
        const auto ub = unit.bandsOf(c);
        for (int b = 0; b < kEqBands; ++b) {
            const auto k = static_cast<std::size_t>(b);
            const std::string band = ch + "band " + n(b) + " ";
            exact(band + "frequency", mb[k].freq, ub[k].freq);
            near(band + "Q", mb[k].q, ub[k].q, 0.01);
            near(band + "gain", playedGain(mb[k]), ub[k].gain, 0.1);
        }
    }
    return out;
}

}  // namespace oberin::test
