#include "app/scale_setup.h"

#include <QGuiApplication>
#include <QScreen>
#include <vector>

#include "app/screen_scale.h"
#include "common/debug_log.h"

namespace oberin {

double scaleFactorFor(int dpi, double devicePixelRatio) {
    const double wanted = scalePercentForDpi(dpi) / 100.0;
    return devicePixelRatio > 0 ? wanted / devicePixelRatio : wanted;
}

void applyScreenScale(int argc, char** argv) {
    // A factor this function set for an earlier run (inherited by a restart) is measured anew.
    if (qEnvironmentVariableIsSet("OBERIN_SCALE_SET")) {
        qunsetenv("QT_SCALE_FACTOR");
        qunsetenv("OBERIN_SCALE_SET");
    }
    if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        return;
    }
    bool forced = false;
    const int forcedDpi = qEnvironmentVariableIntValue("OBERIN_DPI", &forced);
    double ratio = 1.0;
    int dpi = kDefaultDpi;
    {
        int probeArgc = argc;
        QGuiApplication probe(probeArgc, argv);
        const QScreen* primary = QGuiApplication::primaryScreen();
        if (primary == nullptr) {
            return;
        }
        auto toDevice = [](const QScreen* s) {
            const QRect g = s->geometry();
            const double r = s->devicePixelRatio();
            return ScreenRect{static_cast<int>(g.x() * r), static_cast<int>(g.y() * r),
                              static_cast<int>(g.width() * r), static_cast<int>(g.height() * r)};
        };
        std::vector<ScreenRect> monitors;
        for (const QScreen* s : QGuiApplication::screens()) {
            monitors.push_back(toDevice(s));
        }
        const ScreenRect ref = referenceScreen(toDevice(primary), monitors);
        OLOG("screen size %d x %d\n", ref.left + ref.width, ref.top + ref.height);
        ratio = primary->devicePixelRatio();
        dpi = forced && forcedDpi > 0 ? forcedDpi : dpiForScreenSize(ref.width, ref.height);
    }
    const double factor = scaleFactorFor(dpi, ratio);
    if (factor < 0.99 || factor > 1.01) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'f', 3));
        qputenv("OBERIN_SCALE_SET", "1");
    }
}

}  // namespace oberin
