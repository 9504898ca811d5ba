#include "app/alignment_menu.h"

#include <QSettings>
#include <memory>

#include "app/app_config.h"
#include "common/debug_log.h"
#include "dialogs/alignment_wnd.h"
#include "manager/equalizer_manager.h"

namespace oberin {
namespace {

QString distanceKey(int channel) {
    return QStringLiteral("alignment/distance%1").arg(channel + 1);
}

}  // namespace

AlignmentInput readAlignmentInput(const QString& configDir) {
    const QSettings ini(configFilePath(configDir), QSettings::IniFormat);
    AlignmentInput in;
    for (int c = 0; c < kOutputChannels; ++c) {
        bool ok = false;
        const double d = ini.value(distanceKey(c)).toString().toDouble(&ok);
        if (ok) {
            in.distance[static_cast<std::size_t>(c)] = d;
        }
    }
    in.unit = ini.value(QStringLiteral("alignment/unit")).toString() == QStringLiteral("in")
                  ? DistanceUnit::Inches
                  : DistanceUnit::Centimetres;
    bool ok = false;
    const double t = ini.value(QStringLiteral("alignment/celsius")).toString().toDouble(&ok);
    if (ok) {
        in.celsius = t;
    }
    return in;
}

bool writeAlignmentInput(const QString& configDir, const AlignmentInput& input) {
    QSettings ini(configFilePath(configDir), QSettings::IniFormat);
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto& d = input.distance[static_cast<std::size_t>(c)];
        if (d) {
            ini.setValue(distanceKey(c), QString::number(*d, 'g', 10));
        } else {
            ini.remove(distanceKey(c));
        }
    }
    ini.setValue(QStringLiteral("alignment/unit"),
                 input.unit == DistanceUnit::Inches ? QStringLiteral("in") : QStringLiteral("cm"));
    ini.setValue(QStringLiteral("alignment/celsius"), QString::number(input.celsius, 'g', 10));
    ini.sync();
    return ini.status() == QSettings::NoError;
}

void AlignmentMenu::addRoutes(ui::RouteTable& menuRoutes) {
    menuRoutes.add(QStringList{ui::notify::kClick}, ui::NameMatch::Is,
                   {QStringLiteral("advance_item_alignment")},
                   [this](const ui::Notification&) { open(); });
}

void AlignmentMenu::open() {
    EqualizerManager& m = *setup_.manager;
    const AlignmentInput remembered =
        setup_.configDir.isEmpty() ? AlignmentInput{} : readAlignmentInput(setup_.configDir);
    CAlignmentWnd w(setup_.window, m.data().live, remembered);
    const int result = w.exec();
    // What was measured is kept whether or not it was applied: measuring takes a while.
    if (!setup_.configDir.isEmpty() && !writeAlignmentInput(setup_.configDir, w.input())) {
        OLOG("the distances of the time alignment could not be kept\n");
    }
    if (result != CAlignmentWnd::Apply) {
        return;
    }
    auto tune = std::make_unique<SceneProfile>(m.data().live);
    applyDelays(*tune, w.plan());
    m.takeTune(*tune, "${tune_step_alignment}");
    if (setup_.historyChanged) {
        setup_.historyChanged();
    }
}

}  // namespace oberin
