// `upgrade FILE` through the tool's device chain against the simulated unit in fake time: the
// image checked before the unit is opened, the new versions after a good transfer, and a
// sentence with exit code 1 for each way a transfer can end badly.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cli/device_chain.h"
#include "sim/sim_firmware_image.h"
#include "sim/sim_transport.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_capture.h"
#include "tests/support/scratch_dir.h"
#include "tests/upgrade/image_builder.h"

namespace oberin::cli {
namespace {

using namespace std::chrono_literals;

class UpgradeCommandTest : public ::testing::Test {
protected:
    std::string image(const std::string& name, ImageKind kind, std::size_t payload,
                      std::array<std::uint8_t, 4> version, int model = kSupportedModel) {
        const auto path = dir / name;
        test::writeFile(path, sim::simFirmwareImage(kind, payload, version, model));
        return path.string();
    }
    int run(const std::string& file) {
        const std::vector<std::string> args{file};
        return runDeviceChainOn(session, "upgrade", args,
                                {out.file(), err.file(), ProgressStyle::Lines});
    }

    FakeClock clock;
    std::shared_ptr<sim::SimUnit> unit =
        std::make_shared<sim::SimUnit>(clock, sim::SimTiming{{}, 11000ms});
    DeviceSession session{std::make_unique<sim::SimTransport>(unit), clock};
    testing_support::FileCapture out;
    testing_support::FileCapture err;
    test::ScratchDir dir{"dspctl_upgrade"};
};

TEST_F(UpgradeCommandTest, AGoodTransferShowsItsProgressAndTheNewVersions) {
    sim::SimIdentity old;
    old.masterVersion = 15;
    old.slaveVersion = 0;  // too old: exactly the unit that needs it
    unit->setIdentity(old);
    EXPECT_EQ(run(image("OA_AUDIO_MCU_UPG.bin", ImageKind::Mcu, 3000, {16, 3, 0, 0})), 0)
        << err.text();
    EXPECT_NE(out.text().find("master firmware: 16\nslave firmware: 3\n"), std::string::npos)
        << out.text();
    const std::string progress = err.text();
    EXPECT_NE(progress.find("upgrade: 50%\n"), std::string::npos) << progress;
    EXPECT_NE(progress.find("upgrade: 100%\n"), std::string::npos) << progress;

    EXPECT_EQ(run(image("OA_AUDIO_FLASH_UPG.bin", ImageKind::DspFlash, 3000, {16, 3, 1, 2})), 0)
        << err.text();
    EXPECT_NE(out.text().find("flash version: 16030102\n"), std::string::npos) << out.text();
}

TEST_F(UpgradeCommandTest, AnImageThatMayNotTravelExitsTwoBeforeTheUnitIsOpened) {
    struct Case {
        std::string file;
        const char* says;
    };
    const std::vector<Case> cases{
        {image("firmware.bin", ImageKind::Mcu, 100, {}), "names no part of the unit (result 2)"},
        {image("OA_AUDIO_MCU_UPG.bin", ImageKind::Mcu, 100, {}, 35), "no valid image"},
        {(dir / "missing_FLASH_UPG.bin").string(), "cannot be opened (result 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // No usage mistake: the tool exits 2 without the usage text, which would bury the reason.
        EXPECT_EQ(run(c.file), kExitRefusedFile);
        EXPECT_EQ(processExitCode(kExitRefusedFile), 2);
        EXPECT_NE(err.text().find(c.says), std::string::npos) << err.text();
    }
    EXPECT_EQ(unit->frameCount(), 0u);
}

TEST_F(UpgradeCommandTest, EveryBadEndExitsOneWithItsSentence) {
    struct Case {
        const char* what;
        void (*set)(sim::SimUnit&);
        const char* says;
    };
    const Case cases[] = {
        {"unplugged part-way",
         [](sim::SimUnit& u) {
             sim::SimUpgradeOptions o;
             o.unplugAtBlock = 10;
             u.setUpgradeOptions(o);
         },
         "the transfer failed"},
        {"never back in its upgrade mode",
         [](sim::SimUnit& u) {
             sim::SimUpgradeOptions o;
             o.neverReturns = true;
             u.setUpgradeOptions(o);
         },
         "not found again after entering its upgrade mode (result 3)"},
        {"not back after its restart",
         [](sim::SimUnit& u) {
             sim::SimUpgradeOptions o;
             o.restartDelay = 40s;
             u.setUpgradeOptions(o);
         },
         "did not come back within 30 s"},
        {"another model",
         [](sim::SimUnit& u) {
             sim::SimIdentity id;
             id.model = 35;
             u.setIdentity(id);
         },
         "not the supported model 34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unit->plug();
        unit->setIdentity({});
        unit->setUpgradeOptions({});
        c.set(*unit);
        const auto file = image("OA_AUDIO_MCU_UPG.bin", ImageKind::Mcu, 1000, {16, 0, 0, 0});
        const auto enters = [&] {
            int n = 0;
            for (const auto& f : unit->receivedFrames()) {
                n +=
                    f.frame.mcmd == kGroupSystem && f.frame.subcmd == system_item::kMcuUpgradeEnter;
            }
            return n;
        };
        const int entersBefore = enters();
        EXPECT_EQ(run(file), 1);
        EXPECT_NE(err.text().find(c.says), std::string::npos) << err.text();
        // Nothing of an upgrade reaches a unit of another model.
        EXPECT_EQ(enters() - entersBefore, std::string(c.what) == "another model" ? 0 : 1);
        clock.advance(60s);  // whatever the unit does, it is back on the bus by now
    }
}

}  // namespace
}  // namespace oberin::cli
