/*
 * Tests for the `info` command. Each run builds a fresh session to a simulated unit with a chosen
 * identity and calls runInfoOn, with standard output and standard error going to temporary files.
 * The tests then check the exit code and the printed identity lines. They also check that each
 * failure gives exactly one error line, and that the session opens with PC_Connect 1 and closes
 * with PC_Connect 0.
 */
#include "cli/info_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "sim/sim_transport.h"

namespace oberin::cli {
namespace {

// Lets unique_ptr close each temporary file when the run ends.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Rewinds first, because the writes left the position at the end. fgets stops at a newline or a
// full buffer, and appending each chunk rebuilds lines longer than 255 characters.
std::string contents(std::FILE* f) {
    std::rewind(f);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, f) != nullptr) {
        out += buffer;
    }
    return out;
}

struct InfoResult {
    int rc;
    std::string out;
    std::string err;
};

// The outputs are read back before the unique_ptrs close the files.
InfoResult runAgainst(const std::shared_ptr<sim::SimUnit>& unit) {
    std::unique_ptr<std::FILE, FileCloser> out(std::tmpfile());
    std::unique_ptr<std::FILE, FileCloser> err(std::tmpfile());
    DeviceSession session(std::make_unique<sim::SimTransport>(unit));
    const int rc = runInfoOn(session, out.get(), err.get());
    return {rc, contents(out.get()), contents(err.get())};
}

// The identity is set before any session exists, so the handshake sees it. A default SimIdentity
// prints model 34, as the first test shows.
std::shared_ptr<sim::SimUnit> unitWith(sim::SimIdentity id) {
    auto unit = std::make_shared<sim::SimUnit>(systemClock(), sim::SimTiming{{}, {}});
    unit->setIdentity(id);
    return unit;
}

TEST(InfoCommand, PrintsTheIdentityAndLeavesWithPcConnectZero) {
    const auto unit = unitWith({});
    const InfoResult r = runAgainst(unit);
    EXPECT_EQ(r.rc, 0);
    EXPECT_EQ(r.out,
              "model: 34\nmaster firmware: 15\nslave firmware: 1\nflash version: 01000206\n"
              "bootloader version: 3\n");
    // 31 is the subcmd the first test checks: payload 1 opens the session, and payload 0 is the
    // last frame.
    const auto frames = unit->receivedFrames();
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().frame.subcmd, 31);
    EXPECT_EQ(frames.front().frame.payload, std::vector<std::uint8_t>{1});
    EXPECT_EQ(frames.back().frame.subcmd, 31);
    EXPECT_EQ(frames.back().frame.payload, std::vector<std::uint8_t>{0});
}

TEST(InfoCommand, FailuresGiveOneLineAndNonZeroExit) {
    struct Case {
        const char* what;
        sim::SimIdentity id;
        bool present;
        std::string reasonStart;
    };
    sim::SimIdentity refused;
    refused.refuseHandshake = true;
    sim::SimIdentity otherModel;
    otherModel.model = 35;
    const Case cases[] = {
        {"no unit", {}, false, "no unit found"},
        {"refused", refused, true, "the unit refused the handshake"},
        {"another model", otherModel, true, "the unit is model 35, not the supported model 34"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto unit = unitWith(c.id);
        if (!c.present) {
            unit->unplug();
        }
        const InfoResult r = runAgainst(unit);
        EXPECT_EQ(r.rc, 1);
        // rfind from position 0 can only match at the start, so this is a prefix check.
        EXPECT_EQ(r.err.rfind(c.reasonStart, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1);
        EXPECT_TRUE(r.out.empty());
    }
}

// A version query the unit does not answer is shown as such, never as version 0.
TEST(InfoCommand, UnansweredVersionQueriesAreShownAsSuch) {
    struct Case {
        const char* what;
        int unplugAtFrame;  // PC_Connect is frame 1, the handshake 2, then the two queries
        const char* versionLines;
    };
    // The model and firmware lines still print after frame 3 is lost, so they come from the
    // handshake. Only the two version queries go unanswered.
    const Case cases[] = {
        {"bootloader query lost", 4, "flash version: 01000206\nbootloader version: (no answer)\n"},
        {"both queries lost", 3, "flash version: (no answer)\nbootloader version: (no answer)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto unit = unitWith({});
        unit->unplugAtFrame(c.unplugAtFrame);
        const InfoResult r = runAgainst(unit);
        EXPECT_EQ(r.out, std::string("model: 34\nmaster firmware: 15\nslave firmware: 1\n") +
                             c.versionLines);
    }
}

// Master 15 with slave 0 is printed as "15.0". The note still comes with exit code 0.
TEST(InfoCommand, OldFirmwareIsPrintedWithTheUpgradeNote) {
    sim::SimIdentity old;
    old.slaveVersion = 0;
    const InfoResult r = runAgainst(unitWith(old));
    EXPECT_EQ(r.rc, 0);
    EXPECT_NE(r.out.find("firmware 15.0 is too old"), std::string::npos);
}

}  // namespace
}  // namespace oberin::cli
