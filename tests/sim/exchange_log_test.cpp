// The debug log of one handshake exchange, line by line as the support staff read it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "sim/sim_transport.h"
#include "tests/support/fake_clock.h"

namespace oberin::sim {
namespace {

bool isTimeStamp(const std::string& line) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    return std::sscanf(line.c_str(), "%d.%d.%d %d:%d:%d:%d", &y, &mo, &d, &h, &mi, &s, &ms) == 7;
}

TEST(ExchangeLog, HandshakeExchangeLinesInOrder) {
    // The process id in the name keeps test processes running at once from sharing one log file.
    const auto file =
        std::filesystem::temp_directory_path() / ("oberin_xlog_" + std::to_string(::getpid()));
    FakeClock clock;
    auto unit = std::make_shared<SimUnit>(clock, SimTiming{{}, {}});
    {
        // The inner scope destroys the device before its log is read back.
        DspDevice device(std::make_unique<SimTransport>(unit), clock);
        // Logging starts only after the device is built, so the log holds just the open and the
        // handshake.
        ASSERT_TRUE(debug_log::enable(file, false));
        device.OpenHIDDevice();
        device.Hand_Connect();
        debug_log::disable();
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    // Stamps are counted, not compared, because their values depend on the time of the run.
    int stamps = 0;
    for (std::string line; std::getline(in, line);) {
        if (isTimeStamp(line)) {
            ++stamps;
        } else if (line != "McuCmdThread start") {  // the worker starts when it likes
            lines.push_back(line);
        }
    }
    std::filesystem::remove(file);

    // Eight command bytes plus 57 zero bytes make the 65 bytes logged per write.
    std::string written = "00 aa 55 03 03 08 bb 37 ";
    for (int i = 0; i < 57; ++i) {
        written += "00 ";
    }
    // Eleven bytes plus 53 zeros make the 64 bytes the read line reports.
    std::string read = "read data: aa 55 07 03 08 dd 0a 22 0f 01 d5 ";
    for (int i = 0; i < 53; ++i) {
        read += "00 ";
    }
    // Compared verbatim, so any change to the device's log wording breaks this test.
    const std::vector<std::string> expected = {
        "Manufacturer String: Oberin (simulated)",
        "Product String: KX470 (simulated)",
        "Serial Number String: (83) SIM-0001",
        "Indexed String 1: Oberin (simulated)",
        "Hand_Connect",
        "SendCtrlCommand",
        "begain to write data to devices:",
        written,
        "set WRITE_ROPRT = TRUE",
        "write data ok! HidDeviceObject = 1",
        "ReadHIDData timestart = 0",
        "ReadHIDData done timeend-timestart = 0",
        "ReadHIDData NumberOfBytesRead = 64",
        read,
        "",
        "MCU_HANDSHAKE",
        "model = 34, master verion = 15, slave verion = 1",
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(stamps, 2);  // before the frame goes out and after it was written
}

}  // namespace
}  // namespace oberin::sim
