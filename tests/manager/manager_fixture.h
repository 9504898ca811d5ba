#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "device/clock.h"
#include "device/dsp_device.h"
#include "manager/equalizer_manager.h"
#include "sim/sim_transport.h"
#include "sim/sim_unit.h"
#include "tests/support/fake_clock.h"
#include "tests/support/fake_controls.h"
#include "tests/support/fake_equalizer_view.h"
#include "tests/support/fake_link_chooser.h"
#include "tests/support/fake_user_prompt.h"

namespace oberin::test {

// One frame the unit received, in words: "EQ_Ctrl ch0 b5 1000Hz Q5.8 3.5dB",
// "PEQ_Bypass_Ctrl ch0 1", "Filter_Ctrl ch4 filter2 30Hz slope4 type1"; the writes of
// assignment, links and routing by name and payload bytes ("CH_Lock_Ctrl 0 1"); other frames
// as "mcmd/subcmd/optype".
std::string describeFrame(const sim::SimFrame& frame);

// The band as the unit now holds it in its live scene, in the same words.
std::string describeUnitBand(const sim::SimState& state, int channel, int band);

// The fake graph, also keeping the drag mode the manager sets.
class DragModeView final : public EqualizerView {
public:
    explicit DragModeView(FakeEqualizerView& graph) : graph_(graph) {}
    bool dragAll = false;

    void setBands(std::span<const EqBand> b, int count, int selectIndex) override {
        graph_.setBands(b, count, selectIndex);
    }
    void setCrossovers(int hp, int lp) override { graph_.setCrossovers(hp, lp); }
    void setCurves(std::span<const double> freq, std::span<const double> db, int n, int current,
                   std::span<const int32_t> visible, int extra) override {
        graph_.setCurves(freq, db, n, current, visible, extra);
    }
    void setOverlays(std::span<const GraphOverlay> overlays) override {
        graph_.setOverlays(overlays);
    }
    void setDragAllDirection(bool on) override { dragAll = on; }
    int selectedBand() const override { return graph_.selectedBand(); }
    EqBand band(int index) const override { return graph_.band(index); }
    int hpFreq() const override { return graph_.hpFreq(); }
    int lpFreq() const override { return graph_.lpFreq(); }

private:
    FakeEqualizerView& graph_;
};

// The equalizer manager over fake controls, a fake graph and the simulated unit, connected and
// sending. By default the link has no delay and time is fake; benchmarks pass the system clock
// and the link timing they measure.
class ManagerFixture {
public:
    ManagerFixture();
    ManagerFixture(Clock& clock, sim::SimTiming timing);
    ~ManagerFixture();

    // Raises a notification as the window would hand it over.
    bool notify(std::string_view type, std::string_view sender, int index);
    // Types `text` into a box and commits it with return.
    void type(const std::string& box, std::string_view text, int index);

    // Waits until every frame queued so far has reached the unit, and returns the frames
    // queued since the previous call, in words.
    std::vector<std::string> sent();

    // Channel c's curve level at point p, as the graph was last given it.
    double level(int channel, int point) const {
        return view.curveDb.at(static_cast<size_t>(channel * kResponsePoints + point));
    }
    // The curve point closest to `hz`.
    int pointNear(double hz) const;

    FakeClock fakeClock;
    std::shared_ptr<sim::SimUnit> unit;
    DspDevice device;
    FakeControls controls;
    FakeEqualizerView view;
    DragModeView modeView{view};
    FakeUserPrompt prompt;
    FakeLinkChooser linkChooser;
    std::unique_ptr<EqualizerManager> manager;

private:
    std::uint8_t marker_ = 0;
};

}  // namespace oberin::test
