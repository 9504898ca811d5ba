#include "app/app_main.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QProcess>
#include <QScreen>
#include <QSocketNotifier>
#include <clocale>
#include <cstdio>
#include <span>

#include "app/device_unit_link.h"
#include "app/file_locations.h"
#include "app/launch_options.h"
#include "app/main_wnd.h"
#include "app/option_menu.h"
#include "app/qt_unit_sink.h"
#include "app/scale_setup.h"
#include "app/shell_controls.h"
#include "app/signal_pipe.h"
#include "app/sim_plug_signals.h"
#include "app/single_instance.h"
#include "common/debug_log.h"
#include "ui/skin.h"

namespace oberin {
namespace {

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void centreOnScreen(QWidget& w) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        w.move(avail.center() - QPoint(w.width() / 2, w.height() / 2));
    }
}

// Where this start keeps its files, for the usage.
void printFileLocations(const FileLocations& places) {
    const QByteArray config =
        QDir(places.configDir).filePath(QStringLiteral("config.ini")).toUtf8();
    const QByteArray logSwitch =
        QDir(places.logSwitchDir).filePath(QStringLiteral("savelog.ini")).toUtf8();
    const QByteArray log = QDir(places.logDir).filePath(QStringLiteral("save.log")).toUtf8();
    std::printf(
        "files (a config.ini or savelog.ini in the working directory takes precedence):\n"
        "  language setting: %s\n"
        "  debug log:        %s, written when %s exists\n",
        config.constData(), log.constData(), logSwitch.constData());
}

}  // namespace

int runApplication(int argc, char** argv) {
    // Names the user's folders, so it comes before anything looks for them.
    QCoreApplication::setApplicationName(QStringLiteral("oberin-dsp"));
    const FileLocations places = chooseFileLocations(QDir::currentPath());
    const LaunchOptions options =
        parseLaunchOptions(std::span<char* const>(argv, static_cast<std::size_t>(argc)).subspan(1));
    if (!options.error.empty()) {
        std::fputs(options.error.c_str(), stderr);
        std::fputs(kLaunchUsage, stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(kLaunchUsage, stdout);
        printFileLocations(places);
        return 0;
    }
    const bool simulate = options.simulate;
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "oberin-dsp: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "Start it from a desktop session, or set QT_QPA_PLATFORM=offscreen to run "
                     "it without one.\n");
        return 1;
    }
    // From here on SIGTERM and SIGINT wait in a pipe until the window can close (so a log that
    // exists was started under these handlers).
    SignalPipe termination{SIGTERM, SIGINT};
    debug_log::enableFromSwitchFile(places.logSwitchDir.toStdString(), places.logDir.toStdString());

    applyScreenScale(argc, argv);
    QApplication app(argc, argv);
    // The toolkit takes the C locale from the environment; numbers in controls, files and the
    // log are written and read with a decimal point whatever the user's language.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationDisplayName(QLatin1String(CMainWnd::kTitle));
    // The desktop matches the window to its desktop entry by this name, and the installed icon
    // theme has the window's icon under it (a build run from its folder has none).
    QGuiApplication::setDesktopFileName(QStringLiteral(OBERIN_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(OBERIN_APP_ID)));

    ui::setUpSkin();
    registerShellControls();

    std::unique_ptr<DeviceUnitLink> link = makeDeviceUnitLink(simulate, options.simStart);
    QtUnitSink sink;
    link->device().setEventSink(&sink);
    SingleInstance instance(SingleInstance::lockPathFor(QLatin1String(CMainWnd::kModel)));
    int code = 0;
    bool restart = false;
    {
        CMainWnd window(
            MainWndOptions{places.configDir, simulate, nullptr, &sink.events(), nullptr}, *link);
        // A termination signal closes the window as the user would, which disconnects the
        // unit; quitting also ends any modal loop that is running, and a signal that came
        // before the main loop started keeps the loop from starting at all.
        bool terminated = false;
        std::unique_ptr<QSocketNotifier> signalNotifier;
        if (termination.readFd() >= 0) {
            signalNotifier =
                std::make_unique<QSocketNotifier>(termination.readFd(), QSocketNotifier::Read);
            QObject::connect(signalNotifier.get(), &QSocketNotifier::activated, &window, [&] {
                if (!termination.drain().empty()) {
                    OLOG("termination signal: closing\n");
                    terminated = true;
                    window.close();
                    QCoreApplication::quit();
                }
            });
        }
        // With the simulated unit, SIGUSR1 pulls it out and SIGUSR2 plugs it back.
        std::unique_ptr<SimPlugSignals> plugSignals;
        if (simulate) {
            plugSignals = std::make_unique<SimPlugSignals>(
                [&window](bool present) { window.optionMenu().setSimulatedUnitPresent(present); });
        }
        centreOnScreen(window);
        window.show();
        window.start(instance);
        if (!terminated) {
            code = app.exec();
        }
        restart = window.restartRequested() && !terminated;
    }
    link->device().setEventSink(nullptr);
    link.reset();
    if (restart && instance.held()) {
        instance.release();
        QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                QCoreApplication::arguments().mid(1));
    }
    return code;
}

}  // namespace oberin
