#include "common/debug_log.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace oberin {
namespace {

namespace fs = std::filesystem;

class DebugLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("oberin_log_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        debug_log::disable();
        fs::remove_all(dir_);
    }
    std::string readLog() {
        debug_log::disable();  // closes and so flushes the file
        std::ifstream in(dir_ / "save.log", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir_;
};

TEST_F(DebugLogTest, WithoutSwitchFileNothingIsWritten) {
    EXPECT_FALSE(debug_log::enableFromSwitchFile(dir_));
    OLOG("hello %d\n", 1);
    EXPECT_FALSE(fs::exists(dir_ / "save.log"));
}

TEST_F(DebugLogTest, SwitchFileStartsAFreshLogEachTime) {
    std::ofstream(dir_ / "savelog.ini") << "ignored";
    std::ofstream(dir_ / "save.log") << "from an earlier run\n";
    ASSERT_TRUE(debug_log::enableFromSwitchFile(dir_));
    OLOG("first %s\n", "line");
    OLOGW(L"wide %ls %d\n", L"\u4e2d\u6587", 7);
    EXPECT_EQ(readLog(), "first line\nwide \xe4\xb8\xad\xe6\x96\x87 7\n");
}

// The switch file in one folder, the log written into another that does not exist yet; the
// switch folder itself gets no log.
TEST_F(DebugLogTest, SwitchFileCanSendTheLogIntoAnotherFolder) {
    const fs::path switchDir = dir_ / "config";
    const fs::path logDir = dir_ / "state" / "deeper";
    fs::create_directories(switchDir);
    EXPECT_FALSE(debug_log::switchFileIn(switchDir));
    EXPECT_FALSE(debug_log::enableFromSwitchFile(switchDir, logDir));
    EXPECT_FALSE(fs::exists(dir_ / "state"));

    std::ofstream(switchDir / "savelog.ini") << "";
    EXPECT_TRUE(debug_log::switchFileIn(switchDir));
    ASSERT_TRUE(debug_log::enableFromSwitchFile(switchDir, logDir, false));
    OLOG("elsewhere\n");
    debug_log::disable();
    EXPECT_FALSE(fs::exists(switchDir / "save.log"));
    std::ifstream in(logDir / "save.log", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "elsewhere\n");

    // A log folder that cannot be made (a file stands in its way) leaves the log off.
    std::ofstream(dir_ / "blocker") << "";
    EXPECT_FALSE(debug_log::enableFromSwitchFile(switchDir, dir_ / "blocker" / "log", false));
    EXPECT_FALSE(debug_log::enabled());
}

TEST_F(DebugLogTest, LongMessagesAreCutToTheBuffer) {
    ASSERT_TRUE(debug_log::enable(dir_ / "save.log", false));
    const std::string longText(3000, 'x');
    OLOG("%s", longText.c_str());
    OLOGW(L"%s", longText.c_str());
    EXPECT_EQ(readLog(), std::string(1023, 'x') + std::string(1023, 'x'));
}

// The log as another process would read it now: the file is neither closed nor flushed here.
std::string peek(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool eventuallyReads(const fs::path& file, const std::string& expected) {
    // Generous for a loaded machine; the log's own delay is a small fraction of this.
    for (int i = 0; i < 500 && peek(file) != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return peek(file) == expected;
}

TEST_F(DebugLogTest, TheLastLinesReachTheFileWithoutFurtherLogging) {
    const fs::path file = dir_ / "save.log";
    ASSERT_TRUE(debug_log::enable(file, false));
    OLOG("only line\n");
    EXPECT_TRUE(eventuallyReads(file, "only line\n")) << peek(file);

    // After a burst, the lines past its last eleventh message follow as soon.
    std::string expected = "only line\n";
    for (int i = 0; i < 15; ++i) {
        OLOG("burst %d\n", i);
        expected += "burst " + std::to_string(i) + "\n";
    }
    EXPECT_TRUE(eventuallyReads(file, expected)) << peek(file);
}

TEST(DebugLogStamp, PadsMonthDayAndHourOnly) {
    struct Case {
        int year, month, day, hour, minute, second, ms;
        const char* expected;
    };
    const Case cases[] = {
        {2025, 4, 3, 14, 5, 7, 9, "2025.04.03 14:5:7:9\n"},
        {2026, 12, 31, 0, 59, 59, 999, "2026.12.31 00:59:59:999\n"},
    };
    for (const Case& c : cases) {
        std::tm t{};
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        t.tm_hour = c.hour;
        t.tm_min = c.minute;
        t.tm_sec = c.second;
        EXPECT_EQ(debug_log::formatTimeStamp(t, c.ms), c.expected);
    }
}

TEST_F(DebugLogTest, LinesFromManyThreadsStayWhole) {
    ASSERT_TRUE(debug_log::enable(dir_ / "save.log", false));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < 500; ++i) {
                OLOG("thread %d line %d end\n", t, i);
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    std::istringstream lines(readLog());
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        int t = -1;
        int i = -1;
        char tail[8] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %3s", &t, &i, tail), 3) << line;
        EXPECT_STREQ(tail, "end");
        ++count;
    }
    EXPECT_EQ(count, 2000);
}

// A line written in parts (a value, then its end) stays one line while another thread logs
// between the parts; a part never ended still reaches the file when the log closes.
TEST_F(DebugLogTest, ALineWrittenInPartsTakesInNoOtherThreadsLine) {
    ASSERT_TRUE(debug_log::enable(dir_ / "save.log", false));
    OLOG("Serial Number String: (83) SIM-0001");
    std::thread([] { OLOG("McuCmdThread start\n"); }).join();
    OLOG("\n");
    OLOG("noise[0]=(1.0),");
    std::thread([] { OLOG("other\nhalf"); }).join();
    OLOG("noise[1]=(2.0),\nlast part");
    EXPECT_EQ(readLog(),
              "McuCmdThread start\n"
              "Serial Number String: (83) SIM-0001\n"
              "other\n"
              "noise[0]=(1.0),noise[1]=(2.0),\n"
              "halflast part");
}

// Runs the log writer as a second process, appending `count` lines tagged `tag` to `file`; returns
// its process id.
pid_t startWriter(const fs::path& file, const std::string& tag, int count) {
    std::string exe = OBERIN_LOG_WRITER;
    std::string path = file.string();
    std::string name = tag;
    std::string n = std::to_string(count);
    char* argv[] = {exe.data(), path.data(), name.data(), n.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    return pid;
}

int waitForExit(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

void writeLines(const char* tag, int from, int to) {
    for (int i = from; i < to; ++i) {
        OLOG("%s line %d end\n", tag, i);
    }
}

// Every line whole, counted by tag and number.
std::map<std::string, std::map<int, int>> countLines(const std::string& log) {
    std::map<std::string, std::map<int, int>> seen;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        char tag[16] = {};
        int i = -1;
        char tail[8] = {};
        EXPECT_EQ(std::sscanf(line.c_str(), "%15s line %d %7s", tag, &i, tail), 3) << line;
        EXPECT_STREQ(tail, "end") << line;
        ++seen[tag][i];
    }
    return seen;
}

// Every line 0 to count - 1 of `tag` once; says which are missing or doubled.
void expectAllOnce(const std::map<int, int>& seen, int count, const char* tag) {
    std::string wrong;
    for (int i = 0; i < count; ++i) {
        const auto it = seen.find(i);
        if (it == seen.end() || it->second != 1) {
            wrong += " " + std::to_string(i);
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(count)) << tag;
    EXPECT_TRUE(wrong.empty()) << tag << " lines missing or doubled:" << wrong;
}

// A program started while this one writes its log into the same file (the tool's --log naming
// the tuner's log) neither empties it nor overwrites it: both logs stay whole, with no gap of NUL
// bytes where the other had written.
TEST_F(DebugLogTest, TwoProcessesLoggingIntoOneFileKeepBothLogsWhole) {
    const fs::path file = dir_ / "save.log";
    ASSERT_TRUE(debug_log::enable(file, false));
    writeLines("tuner", 0, 400);

    const pid_t other = startWriter(file, "tool", 400);
    ASSERT_GT(other, 0);
    writeLines("tuner", 400, 800);
    ASSERT_EQ(waitForExit(other), 0);
    writeLines("tuner", 800, 1000);

    const std::string log = readLog();
    EXPECT_EQ(log.find('\0'), std::string::npos);
    auto seen = countLines(log);
    EXPECT_EQ(seen.size(), 2u);
    expectAllOnce(seen["tuner"], 1000, "tuner");
    expectAllOnce(seen["tool"], 400, "tool");

    // With no other writer left, the next start begins afresh.
    ASSERT_EQ(waitForExit(startWriter(file, "later", 3)), 0);
    EXPECT_EQ(peek(file), "later line 0 end\nlater line 1 end\nlater line 2 end\n");
}

}  // namespace
}  // namespace oberin
