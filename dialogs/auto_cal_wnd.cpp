#include "dialogs/auto_cal_wnd.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMetaMethod>
#include <QProgressBar>
#include <QSaveFile>
#include <type_traits>

#include "device/calibration_codes.h"
#include "device/calibration_status.h"
#include "dialogs/msg_wnd.h"
#include "dialogs/risk_questions.h"
#include "formats/calibration_csv.h"
#include "graph/ui_equalizer_ac.h"
#include "ui/keyed_text.h"
#include "ui/sbutton_ui.h"
#include "ui/window_message.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

namespace {

const QString kStartButton = QStringLiteral("start_auto_cal");
const QString kCloseButton = QStringLiteral("closebtn");
const QString kTipsLabel = QStringLiteral("tips");
constexpr int kTargetCurves = 9;

QString channelBox(int c) {
    return QStringLiteral("ch_checkbox_%1").arg(c);
}

QString defaultExportPath(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent, QString(), QStringLiteral("calibration.csv"),
                                        QStringLiteral("CSV (*.csv)"));
}

bool writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

}  // namespace

CAutoCalWnd::CAutoCalWnd(QWidget* owner, const SceneProfile& live, DspDevice& device, Clock& clock,
                         ExportPathChooser chooser)
    : SkinDialog(QStringLiteral("XML_AUTO_CAL"), QStringLiteral("AutoCalWnd"), owner),
      chooser_(chooser ? std::move(chooser) : ExportPathChooser(defaultExportPath)),
      graph_(qobject_cast<UIEqualizerAc*>(control(QStringLiteral("equalizer_ac")))),
      // The poller hands over its progress and its end; it never touches a control.
      run_(device, clock, live,
           AutoCalThread::Hooks{[this](int progress) {
                                    postWindowMessage(this, msg::kCalibrationProgress, progress);
                                },
                                [this](IrcRunEnd end) {
                                    postWindowMessage(this, msg::kCalibrationRunEnded,
                                                      static_cast<std::intptr_t>(end));
                                }}) {
    buildRoutes();
    setUpChannels();
    showCorrections();
    showMeasured();
}

CAutoCalWnd::~CAutoCalWnd() = default;

void CAutoCalWnd::buildRoutes() {
    const QStringList click{ui::notify::kClick};
    const QStringList changed{ui::notify::kSelectChanged};
    routes()
        .add(click, NameMatch::Is, {kStartButton}, [this](const Notification&) { startOrStop(); })
        .add(click, NameMatch::Is, {QStringLiteral("irc_save_data")},
             [this](const Notification&) { applyResult(); })
        .add(click, NameMatch::Is, {QStringLiteral("irc_cancel_data")},
             [this](const Notification&) { showChange(run_.discard()); })
        .add(click, NameMatch::Is, {QStringLiteral("irc_export")},
             [this](const Notification&) { exportCurves(); })
        .add(changed, NameMatch::Is, {QStringLiteral("display_eq")},
             [this](const Notification&) {
                 run_.showCorrections(checked(QStringLiteral("display_eq")));
                 showCorrections();
             })
        .add(changed, NameMatch::Is, {QStringLiteral("display_spk")},
             [this](const Notification&) {
                 run_.showMeasured(checked(QStringLiteral("display_spk")));
                 showMeasured();
             })
        .add(changed, NameMatch::StartsWith, {QStringLiteral("ch_checkbox_")},
             [this](const Notification& n) {
                 run_.showChannel(n.index(), checked(n.senderName()));
                 showCorrections();
                 showMeasured();
             })
        .add(changed, NameMatch::Is,
             {QStringLiteral("irc_eq"), QStringLiteral("irc_delay"), QStringLiteral("irc_phase")},
             [this](const Notification& n) {
                 const QString name = n.senderName();
                 const std::uint8_t bit = name == QLatin1String("irc_eq")      ? kIrcModuleEq
                                          : name == QLatin1String("irc_delay") ? kIrcModuleDelay
                                                                               : kIrcModulePhase;
                 run_.setModule(bit, checked(name));
             });
}

void CAutoCalWnd::setUpChannels() {
    for (int c = 0; c < CalibrationResults::kChannels; ++c) {
        const std::string name = channelBox(c).toStdString();
        controls().setVisible(name, true);
        const bool measurable = run_.measurable(c);
        controls().setChecked(name, measurable, false);
        if (measurable) {
            continue;
        }
        controls().setEnabled(name, false);
        if (run_.subwoofer(c)) {
            if (QWidget* box = control(channelBox(c))) {
                box->setToolTip(QStringLiteral("${irc_subwoof_not_test}"));
                ui::captureKeyedTexts(box);
            }
        }
    }
}

bool CAutoCalWnd::checked(const QString& name) {
    return controls().checked(name.toStdString());
}

QString CAutoCalWnd::tipsText() const {
    auto* label = qobject_cast<QLabel*>(control(kTipsLabel));
    return label ? label->text() : QString();
}

void CAutoCalWnd::setTips(const QString& keyedText) {
    controls().setText(kTipsLabel.toStdString(), keyedText.toStdString());
}

void CAutoCalWnd::showCorrections() {
    if (graph_ != nullptr) {
        const CalibrationResults& r = run_.results();
        graph_->SetEqCurves(r.correctionFreq(), r.correctionDb(), CalibrationResults::kChannels,
                            run_.correctionsShown());
    }
}

void CAutoCalWnd::showMeasured() {
    if (graph_ != nullptr) {
        const CalibrationResults& r = run_.results();
        graph_->SetMeasuredCurves(r.measuredFreq(), r.measuredDb(), CalibrationResults::kChannels,
                                  run_.measuredShown());
    }
}

void CAutoCalWnd::setStartButton(bool running) {
    controls().setText(kStartButton.toStdString(), running ? "${stop}" : "${start_irc}");
    if (!running) {
        controls().setEnabled(kStartButton.toStdString(), true);
    }
    if (auto* b = qobject_cast<CSButtonUI*>(control(kStartButton))) {
        b->setSelected(running);
    }
}

void CAutoCalWnd::showChange(const CalibrationChange& change) {
    if (!change.warning.empty()) {
        CMsgWnd::ask(this, QStringLiteral("${tips}"), QString::fromStdString(change.warning),
                     {QStringLiteral("${confirm}")});
    }
    if (change.button != CalibrationChange::Button::Stays) {
        setStartButton(change.button == CalibrationChange::Button::Stop);
    }
    if (!change.tips.empty()) {
        setTips(QString::fromStdString(change.tips));
    }
    if (change.progress) {
        controls().setValue("progress", *change.progress);
    }
    if (change.correctionsChanged) {
        showCorrections();
    }
    if (change.measuredChanged) {
        showMeasured();
    }
    if (change.distanceChannel >= 0) {
        const std::string name =
            QStringLiteral("ch_%1: ").arg(change.distanceChannel).toStdString();
        // A skin without the label shows no distance.
        controls().setVisible(name, true);
        controls().setText(
            name,
            QString::asprintf("%f", double(run_.distance(change.distanceChannel))).toStdString());
    }
}

void CAutoCalWnd::startOrStop() {
    int eqMode = 0;
    for (int k = 0; k < kTargetCurves; ++k) {
        if (checked(QStringLiteral("audio_effect_%1").arg(k))) {
            eqMode = k + 1;
            break;
        }
    }
    std::uint16_t channels = 0;
    for (int c = 0; c < CalibrationResults::kChannels; ++c) {
        if (checked(channelBox(c))) {
            channels = static_cast<std::uint16_t>(channels | (1u << c));
        }
    }
    showChange(run_.startOrStop(channels, eqMode, [this](std::span<const UnprotectedOutput> o) {
        return acceptUnprotectedOutputs(this, o);
    }));
}

void CAutoCalWnd::applyResult() {
    const CalibrationChange change = run_.apply();
    showChange(change);
    if (!change.applied) {
        return;
    }
    // The unit's setting has changed under the main window, which must show it now rather than
    // when this window closes (a close after an apply reads the unit back anyway). The apply is
    // done once the main window shows it.
    if (isSignalConnected(QMetaMethod::fromSignal(&CAutoCalWnd::resultApplied))) {
        setTips(QStringLiteral("${irc_applying}"));
        emit resultApplied();
    } else {
        resultShown();
    }
}

void CAutoCalWnd::resultShown() {
    setTips(QStringLiteral("${irc_applyed}"));
}

void CAutoCalWnd::reject() {
    // Escape and the window manager's close ask the same as the close button.
    closeWindow();
}

void CAutoCalWnd::onNotify(const Notification& n) {
    // The close button asks about an unhandled result before the window goes.
    if (n.type == ui::notify::kClick && n.senderName() == kCloseButton) {
        closeWindow();
        return;
    }
    SkinDialog::onNotify(n);
}

void CAutoCalWnd::closeWindow() {
    switch (run_.close([this] { return askAboutResult(); })) {
        case CalibrationClose::StillRunning:
            // The unit is measuring and must be stopped, not left running behind a closed window.
            CMsgWnd::notice(this, QStringLiteral("${irc_close_running}"));
            break;
        case CalibrationClose::Kept:
            break;
        case CalibrationClose::Unchanged:
            done(0);
            break;
        case CalibrationClose::MayHaveChanged:
            done(1);
            break;
    }
}

ResultChoice CAutoCalWnd::askAboutResult() {
    const int answer =
        CMsgWnd::ask(this, QStringLiteral("${tips}"), QStringLiteral("${irc_apply_tips}"),
                     {QStringLiteral("${irc_apply}"), QStringLiteral("${cancel}"),
                      QStringLiteral("${irc_discard}")});
    // Back to the window, the measured result still there to apply or discard, on anything else
    // (the message box's close button and Escape among them, which must lose nothing).
    return answer == CMsgWnd::kConfirmed ? ResultChoice::Apply
           : answer == CMsgWnd::kThird   ? ResultChoice::Discard
                                         : ResultChoice::Keep;
}

void CAutoCalWnd::onMessage(const WindowMessageEvent& m) {
    switch (m.message()) {
        case msg::kCalibrationProgress:
            controls().setValue("progress", static_cast<int>(m.wparam()));
            break;
        case msg::kCalibrationRunEnded:
            showChange(run_.take(static_cast<IrcRunEnd>(m.wparam())));
            break;
        default:
            break;
    }
}

template <typename Record>
void CAutoCalWnd::take(const Record& record) {
    if constexpr (requires { run_.take(record); }) {
        showChange(run_.take(record));
    } else if (const auto status = calibrationStatusOf(UnitRecord{record})) {
        showChange(run_.take(*status));
    }
}

void CAutoCalWnd::listenTo(UnitEvents& events) {
    reports_.clear();
    const auto follow = [&]<typename Record>(std::type_identity<Record>) {
        reports_.push_back(
            events.subscribe<Record>([this](const Record& record) { take(record); }));
    };
    follow(std::type_identity<CalibrationStepReport>{});
    follow(std::type_identity<CalibrationSpectrumReadyReport>{});
    follow(std::type_identity<CalibrationEqReadyReport>{});
    follow(std::type_identity<CalibrationDataReport>{});
    follow(std::type_identity<CalibrationDoneReport>{});
    follow(std::type_identity<CalibrationExitReport>{});
    follow(std::type_identity<CalibrationFailedReport>{});
    follow(std::type_identity<IrcDistanceReport>{});
    follow(std::type_identity<IrcEqReport>{});
    follow(std::type_identity<IrcSpectrumReport>{});
}

void CAutoCalWnd::exportCurves() {
    if (!run_.canExport()) {
        setTips(QString::fromLatin1(CalibrationRun::kStartFirst));
        return;
    }
    QString path = chooser_(this);
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".csv");
    }
    const QFileInfo info(path);
    const QString picture =
        info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".png");
    const std::string csv = calibrationCsv(run_.results(), run_.runChannels());
    bool ok = writeAtomically(path, QByteArray::fromStdString(csv));
    if (ok && graph_ != nullptr) {
        QSaveFile file(picture);
        ok = file.open(QIODevice::WriteOnly) && graph_->grab().save(&file, "PNG") && file.commit();
    }
    CMsgWnd::notice(this,
                    ok ? QStringLiteral("${irc_export_ok}") : QStringLiteral("${irc_export_fail}"));
}

}  // namespace oberin
