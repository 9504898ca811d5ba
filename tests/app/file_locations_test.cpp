// Where the application keeps "config.ini" and the debug log: the working directory when it
// holds them, else the user's configuration and state folders.
#include "app/file_locations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/app_config.h"
#include "app/main_wnd.h"
#include "app/option_menu.h"
#include "tests/app/fake_unit_link.h"
#include "tests/support/gui_test_setup.h"
#include "ui/language_manager.h"

namespace oberin {
namespace {

// A user of its own: HOME and the XDG folders point into a scratch folder, and the application
// has its installed name. Everything is put back afterwards.
class ScratchUser : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.isValid());
        for (const char* name : kVariables) {
            saved.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
        }
        savedName = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("oberin-dsp"));
        qputenv("HOME", home().toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_STATE_HOME");
        ASSERT_TRUE(QDir().mkpath(working()));
    }
    void TearDown() override {
        for (const auto& [name, value, set] : saved) {
            if (set) {
                qputenv(name, value);
            } else {
                qunsetenv(name);
            }
        }
        QCoreApplication::setApplicationName(savedName);
    }
    QString home() const { return scratch.filePath(QStringLiteral("home")); }
    QString working() const { return scratch.filePath(QStringLiteral("working")); }
    static void touch(const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    }

    static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};
    QTemporaryDir scratch;
    std::vector<std::tuple<const char*, QByteArray, bool>> saved;
    QString savedName;
};

TEST_F(ScratchUser, TheUsersFoldersFollowTheEnvironment) {
    EXPECT_EQ(userConfigDir(), home() + QStringLiteral("/.config/oberin-dsp"));
    EXPECT_EQ(userStateDir(), home() + QStringLiteral("/.local/state/oberin-dsp"));

    const QString config = scratch.filePath(QStringLiteral("xdg-config"));
    const QString state = scratch.filePath(QStringLiteral("xdg-state"));
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    qputenv("XDG_STATE_HOME", state.toUtf8());
    EXPECT_EQ(userConfigDir(), config + QStringLiteral("/oberin-dsp"));
    EXPECT_EQ(userStateDir(), state + QStringLiteral("/oberin-dsp"));

    // A relative folder is not a base: the default takes its place.
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(userStateDir(), home() + QStringLiteral("/.local/state/oberin-dsp"));
}

TEST_F(ScratchUser, FilesInTheWorkingDirectoryWin) {
    const QString userConfig = home() + QStringLiteral("/.config/oberin-dsp");
    const QString userState = home() + QStringLiteral("/.local/state/oberin-dsp");
    // The user's folder holding files of its own changes nothing about the working directory's.
    ASSERT_TRUE(QDir().mkpath(userConfig));
    touch(userConfig + QStringLiteral("/config.ini"));
    touch(userConfig + QStringLiteral("/savelog.ini"));
    const struct {
        bool configHere, switchHere;
        bool configInWorking, logInWorking;
    } cases[] = {
        {false, false, false, false},
        {true, false, true, false},
        {false, true, false, true},
        {true, true, true, true},
    };
    for (const auto& c : cases) {
        const QString dir = working() + QStringLiteral("/%1%2").arg(c.configHere).arg(c.switchHere);
        ASSERT_TRUE(QDir().mkpath(dir));
        if (c.configHere) {
            touch(dir + QStringLiteral("/config.ini"));
        }
        if (c.switchHere) {
            touch(dir + QStringLiteral("/savelog.ini"));
        }
        const FileLocations places = chooseFileLocations(dir);
        SCOPED_TRACE(dir.toStdString());
        EXPECT_EQ(places.configDir, c.configInWorking ? dir : userConfig);
        EXPECT_EQ(places.logSwitchDir, c.logInWorking ? dir : userConfig);
        EXPECT_EQ(places.logDir, c.logInWorking ? dir : userState);
    }
}

// Started from a desktop menu, the tuner runs in the home folder, where another program may have
// left a "config.ini" or "savelog.ini": neither is the tuner's, whichever way home is named.
TEST_F(ScratchUser, FilesInTheHomeFolderAreNotTheTuners) {
    const QString userConfig = home() + QStringLiteral("/.config/oberin-dsp");
    const QString userState = home() + QStringLiteral("/.local/state/oberin-dsp");
    ASSERT_TRUE(QDir().mkpath(home()));
    touch(home() + QStringLiteral("/config.ini"));
    touch(home() + QStringLiteral("/savelog.ini"));
    const QString link = scratch.filePath(QStringLiteral("home-link"));
    ASSERT_TRUE(QFile::link(home(), link));
    for (const QString& dir : {home(), home() + QStringLiteral("/"), link}) {
        SCOPED_TRACE(dir.toStdString());
        const FileLocations places = chooseFileLocations(dir);
        EXPECT_EQ(places.configDir, userConfig);
        EXPECT_EQ(places.logSwitchDir, userConfig);
        EXPECT_EQ(places.logDir, userState);
    }
}

// A first start from a desktop menu: nothing exists yet. Changing the language creates the
// user's configuration folder with "config.ini" in it, the next start reads it from there, and
// the working directory (the home folder here) gets nothing.
TEST_F(ScratchUser, TheLanguageChoiceIsKeptInTheUsersConfigurationFolder) {
    const QString userConfig = home() + QStringLiteral("/.config/oberin-dsp");
    const FileLocations places = chooseFileLocations(home());
    ASSERT_EQ(places.configDir, userConfig);
    test::LanguageScope english(QStringLiteral("en"));
    ui::LanguageManager& lang = ui::LanguageManager::instance();
    {
        test::FakeUnitLink link;
        CMainWnd window(MainWndOptions{places.configDir, false}, link);
        ASSERT_TRUE(window.loaded());
        window.optionMenu().switchLanguage();
    }
    EXPECT_EQ(lang.current(), QStringLiteral("cn_zh"));
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/config.ini")));
    QFile ini(userConfig + QStringLiteral("/config.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("lan=1"));

    lang.select(QStringLiteral("en"));
    {
        test::FakeUnitLink link;
        CMainWnd window(MainWndOptions{chooseFileLocations(home()).configDir, false}, link);
        ASSERT_TRUE(window.loaded());
        EXPECT_EQ(lang.current(), QStringLiteral("cn_zh"));
    }
}

}  // namespace
}  // namespace oberin
