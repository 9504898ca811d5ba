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
#include "tests/support/fake_controls.h"
#include "tests/support/fake_equalizer_view.h"
#include "tests/support/fake_user_prompt.h"

namespace oberin::test {

// One frame the unit received, in words: "EQ_Ctrl ch0 b5 1000Hz Q5.8 3.5dB",
// "PEQ_Bypass_Ctrl ch0 1"; other frames as "mcmd/subcmd/optype".
std::string describeFrame(const sim::SimFrame& frame);

// The band as the unit now holds it in its live scene, in the same words.
std::string describeUnitBand(const sim::SimState& state, int channel, int band);

// The equalizer manager over fake controls, a fake graph and the simulated unit (no link delay,
// fake time), connected and sending.
class ManagerFixture {
public:
    ManagerFixture();
    ~ManagerFixture();

    // Raises a notification as the window would hand it over.
    bool notify(std::string_view type, std::string_view sender, int index);
    // Types `text` into a box and commits it with return.
    void type(const std::string& box, std::string_view text, int index);

    // Waits until every frame queued so far has reached the unit, and returns the frames
    // queued since the previous call, in words.
    std::vector<std::string> sent();

    FakeClock clock;
    std::shared_ptr<sim::SimUnit> unit;
    DspDevice device;
    FakeControls controls;
    FakeEqualizerView view;
    FakeUserPrompt prompt;
    std::unique_ptr<EqualizerManager> manager;

private:
    std::uint8_t marker_ = 0;
};

}  // namespace oberin::test
