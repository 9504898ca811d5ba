#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/app_config.h"
#include "app/hid_plug_monitor.h"
#include "app/launch_options.h"
#include "app/scale_setup.h"
#include "app/screen_scale.h"
#include "app/single_instance.h"

namespace oberin {
namespace {

TEST(ScreenScale, DpiFollowsTheReferenceScreenSize) {
    const struct {
        int w, h, dpi;
    } cases[] = {
        {1920, 1080, 144}, {1600, 900, 96},   {1366, 700, 77},   {2560, 1440, 192},
        {3840, 2160, 288}, {1280, 720, 96},   {1279, 1024, 77},  {1899, 1200, 96},
        {1900, 700, 77},   {2459, 1600, 144}, {3689, 2000, 192}, {1024, 768, 77},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dpiForScreenSize(c.w, c.h), c.dpi) << c.w << "x" << c.h;
    }
    EXPECT_EQ(scalePercentForDpi(96), 100);
    EXPECT_EQ(scalePercentForDpi(144), 150);
    EXPECT_EQ(scalePercentForDpi(77), 80);
    EXPECT_EQ(scalePercentForDpi(288), 300);
    // Qt's factor comes on top of what the screen's pixel ratio already does.
    EXPECT_DOUBLE_EQ(scaleFactorFor(288, 2.0), 1.5);
    EXPECT_DOUBLE_EQ(scaleFactorFor(96, 1.0), 1.0);
}

TEST(ScreenScale, AWiderSecondMonitorIsTheReference) {
    const ScreenRect primary{0, 0, 1920, 1080};
    const ScreenRect wide{1920, 0, 3840, 2160};
    const ScreenRect narrow{-1280, 0, 1280, 1024};
    EXPECT_EQ(referenceScreen(primary, {primary, narrow, wide}), wide);
    EXPECT_EQ(referenceScreen(primary, {primary, narrow}), primary);
    // Equal width does not replace the primary; the first strictly wider one by position wins.
    const ScreenRect alsoWide{0, 1080, 3840, 2160};
    EXPECT_EQ(referenceScreen(primary, {wide, alsoWide, ScreenRect{1920, 1080, 1920, 1080}}),
              alsoWide);
    EXPECT_EQ(referenceScreen(primary, {}), primary);
}

TEST(AppConfig, LanguageSettingReadsAndWrites) {
    QTemporaryDir dir;
    EXPECT_EQ(readLanguageSetting(dir.path()), 0);  // no file: English
    const struct {
        const char* content;
        int value;
    } cases[] = {
        {"[config]\nlan=1\n", 1},   {"[config]\nlan=2\n", 2}, {"[config]\nlan=0\n", 0},
        {"[config]\nlan=abc\n", 0}, {"[other]\nlan=1\n", 0},  {"[config]\n", 0},
    };
    for (const auto& c : cases) {
        QTemporaryDir caseDir;
        QFile f(caseDir.filePath(QStringLiteral("config.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        EXPECT_EQ(readLanguageSetting(caseDir.path()), c.value) << c.content;
    }
    EXPECT_EQ(languageForSetting(0), QStringLiteral("en"));
    EXPECT_EQ(languageForSetting(2), QStringLiteral("cn_zh"));
    ASSERT_TRUE(writeLanguageSetting(dir.path(), 1));
    EXPECT_EQ(readLanguageSetting(dir.path()), 1);
    QFile f(dir.filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("[config]")) << text.constData();
    EXPECT_TRUE(text.contains("lan=1")) << text.constData();
}

TEST(HidPlugMonitor, OnlyTheUnitsPathMatches) {
    const struct {
        const char* path;
        bool unit;
    } cases[] = {
        {"/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:0483:5750.0007/hidraw/hidraw3",
         true},
        {"/sys/devices/.../0003:0483:5751.0001/hidraw/hidraw0", false},
        {"/sys/devices/.../0003:046D:C52B.0002/hidraw/hidraw1", false},
        {"/sys/devices/.../0003:0483:5750.0007/input/input9", false},  // no "hid" in it
        {"\\\\?\\HID#VID_0483&PID_5750#7&1a2b", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isUnitDevicePath(c.path), c.unit) << c.path;
    }
}

TEST(SingleInstance, ASecondInstanceIsRefusedAndAStaleLockRecovered) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SONVEX4TO8_KX470.lock"));
    EXPECT_TRUE(SingleInstance::lockPathFor(QStringLiteral("KX470"))
                    .endsWith(QStringLiteral("/SONVEX4TO8_KX470.lock")));

    // Another running process holds the lock.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance first(path);
        const char ok = first.acquire() ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        char c;
        (void)!read(release[0], &c, 1);
        _exit(0);  // leaves the lock file behind, as a crash would
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    {
        SingleInstance second(path);
        EXPECT_FALSE(second.acquire());
        EXPECT_FALSE(second.held());
    }
    (void)!write(release[1], "x", 1);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(QFile::exists(path));

    // Its owner is gone: the next start takes the lock over, and holds it against a third.
    SingleInstance next(path);
    EXPECT_TRUE(next.acquire());
    SingleInstance third(path);
    EXPECT_FALSE(third.acquire());
    next.release();
    EXPECT_TRUE(third.acquire());
    for (int fd : {ready[0], ready[1], release[0], release[1]}) {
        close(fd);
    }
}

TEST(LaunchOptions, SimulatedUnitsForTheUpgradePathsAndMistakesInTheLine) {
    using Version = std::optional<std::array<std::uint8_t, 2>>;
    const struct {
        std::vector<std::string> args;
        bool simulate;
        Version firmware;
        bool abnormal;
        bool error;
    } cases[] = {
        {{}, false, std::nullopt, false, false},
        {{"--simulate"}, true, std::nullopt, false, false},
        {{"--simulate-firmware", "15.0"}, true, Version{{15, 0}}, false, false},
        {{"-platform", "offscreen", "--simulate-abnormal"}, true, std::nullopt, true, false},
        {{"--simulate-firmware", "255.255", "--simulate-abnormal"},
         true,
         Version{{255, 255}},
         true,
         false},
        {{"--simulate-firmware"}, false, std::nullopt, false, true},
        {{"--simulate-firmware", "15"}, false, std::nullopt, false, true},
        {{"--simulate-firmware", "15.0.1"}, false, std::nullopt, false, true},
        {{"--simulate-firmware", "256.0"}, false, std::nullopt, false, true},
        {{"--simulate-firmware", "-1.0"}, false, std::nullopt, false, true},
        {{"--simulate-firmware", ".1"}, false, std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const std::string& a : c.args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        const LaunchOptions o = parseLaunchOptions(argv);
        const std::string line = c.args.empty() ? std::string("(none)") : c.args.back();
        EXPECT_EQ(!o.error.empty(), c.error) << line;
        if (!c.error) {
            EXPECT_EQ(o.simulate, c.simulate) << line;
            EXPECT_EQ(o.simStart.firmware, c.firmware) << line;
            EXPECT_EQ(o.simStart.abnormal, c.abnormal) << line;
        }
    }
}

}  // namespace
}  // namespace oberin
