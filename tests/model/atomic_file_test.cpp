// Saving a file through a temporary one beside it: what an interrupted save leaves behind is
// cleared by the next save, and whether a save can succeed is known before it is tried.
#include "model/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "tests/support/scratch_dir.h"

namespace oberin {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            out.insert(entry.path().filename().string());
        }
        return out;
    }
    void touch(const std::string& name) const { std::ofstream(dir_ / name) << "partial"; }

    test::ScratchDir dir_{"oberin_atomic"};
};

// The id of a process that has ended.
pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST_F(AtomicFileTest, TheNextSaveRemovesWhatAnInterruptedSaveLeft) {
    const std::string gone = std::to_string(endedProcess());
    const std::string running = std::to_string(::getppid());
    const std::string own = std::to_string(::getpid());
    const struct {
        std::string name;
        bool removed;
    } files[] = {
        {".car.wpf.tmp" + gone + "_0", true},     {".car.wpf.tmp" + gone + "_17", true},
        {".car.wpf.tmp" + running + "_0", false},  // may be saving this very moment
        {".car.wpf.tmp" + own + "_3", false},      // another save of this program
        {".other.wpf.tmp" + gone + "_0", false},   // the leftover of another file
        {".car.wpf.tmp" + gone, false},           {".car.wpf.tmpx" + gone + "_0", false},
        {".car.wpf.tmp" + gone + "_", false},     {"car.wpf.tmp" + gone + "_0", false},
    };
    std::set<std::string> expected{"car.wpf"};
    for (const auto& f : files) {
        touch(f.name);
        if (!f.removed) {
            expected.insert(f.name);
        }
    }
    ASSERT_TRUE(writeFileAtomically(dir_ / "car.wpf", "whole unit"));
    EXPECT_EQ(names(), expected);
    std::ifstream in(dir_ / "car.wpf");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "whole unit");
}

TEST_F(AtomicFileTest, ASaveThatCannotSucceedIsKnownBeforehand) {
    fs::create_directory(dir_ / "folder.wpf");
    const fs::path dir = dir_.path();
    const struct {
        fs::path path;
        std::errc error;  // std::errc{} when the save can succeed
    } cases[] = {
        {dir / "new.wpf", std::errc{}},
        {dir / "folder.wpf", std::errc::is_a_directory},
        {dir / "missing" / "b.wpf", std::errc::no_such_file_or_directory},
        {dir / "folder.wpf" / "", std::errc::invalid_argument},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        const std::error_code ec = checkReplaceable(c.path);
        EXPECT_EQ(ec.value(), static_cast<int>(c.error)) << ec.message();
        EXPECT_EQ(names(), std::set<std::string>{"folder.wpf"});  // nothing left behind
    }
}

}  // namespace
}  // namespace oberin
