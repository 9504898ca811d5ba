#include "dialogs/auto_cal_wnd.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMetaMethod>
#include <QProgressBar>
#include <QSaveFile>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/protocol.h"
#include "dialogs/msg_wnd.h"
#include "formats/calibration_csv.h"
#include "graph/ui_equalizer_ac.h"
#include "model/scene_profile.h"
#include "ui/keyed_text.h"
#include "ui/sbutton_ui.h"
#include "ui/window_message.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

namespace {

const QString kStartButton = QStringLiteral("start_auto_cal");
const QString kCloseButton = QStringLiteral("closebtn");
const QString kTips = QStringLiteral("tips");
constexpr int kTargetCurves = 9;

// The texts of the run's steps in the order the unit goes through them, each with the statuses
// that report it. The unit measures the response before it computes the correction, and then
// hands over each channel's results (statuses 7-9); a status that would take the text back to an
// earlier step (a late report) leaves it.
struct RunStep {
    std::uint8_t firstStatus;
    std::uint8_t lastStatus;
    const char* text;
};
constexpr std::array<RunStep, 7> kRunSteps = {{
    {irc_status::kSpeakerStatusTest, irc_status::kSpeakerStatusTest, "${detect_speaker}"},
    {irc_status::kLevelTest, irc_status::kLevelTest, "${detect_level}"},
    {irc_status::kDelayTest, irc_status::kDelayTest, "${detect_location}"},
    {irc_status::kTrimTest, irc_status::kTrimTest, "${adjust_ch_volume}"},
    {irc_status::kEqTest, irc_status::kEqTest, "${test_freq_response}"},
    {irc_status::kSpeakerRtaTest, irc_status::kSpeakerRtaTest, "${compensate_eq}"},
    {irc_status::kSpectrumReady, irc_status::kDataUpdate, "${irc_reading_results}"},
}};

// The position of a status among the run's steps, -1 for one that shows no step.
int runStepOf(int status) {
    for (std::size_t i = 0; i < kRunSteps.size(); ++i) {
        if (status >= kRunSteps[i].firstStatus && status <= kRunSteps[i].lastStatus) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The close question's answers, as the message box gives them: its close button and Escape
// give 0, which must lose nothing.
constexpr int kAnswerApply = 1;
constexpr int kAnswerDiscard = 2;

// The texts of the failure codes reported with status 11.
constexpr std::array<const char*, 6> kFailureTexts = {
    "${irc_failed_level}", "${irc_failed_mic}",       "${irc_failed_speaker}",
    "${irc_failed_delay}", "${irc_failed_ch_volume}", "${irc_failed_eq}",
};

// Outputs the unit cannot measure: an empty output, and the subwoofers (types 22-24), which
// get a tip saying so.
constexpr int kEmptySpeaker = 0;
constexpr int kFirstSubwoofer = 22;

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
      device_(device),
      chooser_(chooser ? std::move(chooser) : ExportPathChooser(defaultExportPath)),
      graph_(qobject_cast<UIEqualizerAc*>(control(QStringLiteral("equalizer_ac")))) {
    // The poller hands over its progress and its end; it never touches a control.
    thread_ = std::make_unique<AutoCalThread>(
        device, clock, state_,
        AutoCalThread::Hooks{
            [this](int progress) { postWindowMessage(this, kMsgProgress, progress); },
            [this](IrcRunEnd end) {
                postWindowMessage(this, kMsgRunEnded, static_cast<std::intptr_t>(end));
            }});
    buildRoutes();
    setUpChannels(live);
    showCorrections();
    showMeasured();
}

CAutoCalWnd::~CAutoCalWnd() {
    // A window closed some other way than its button still ends the poller before it goes.
    if (state_.running) {
        state_.stop = true;
    }
    thread_.reset();
}

void CAutoCalWnd::buildRoutes() {
    const QStringList click{ui::notify::kClick};
    const QStringList changed{ui::notify::kSelectChanged};
    routes()
        .add(click, NameMatch::Is, {kStartButton}, [this](const Notification&) { startOrStop(); })
        .add(click, NameMatch::Is, {QStringLiteral("irc_save_data")},
             [this](const Notification&) { applyResult(); })
        .add(click, NameMatch::Is, {QStringLiteral("irc_cancel_data")},
             [this](const Notification&) { cancelResult(); })
        .add(click, NameMatch::Is, {QStringLiteral("irc_export")},
             [this](const Notification&) { exportCurves(); })
        .add(changed, NameMatch::Is, {QStringLiteral("display_eq")},
             [this](const Notification&) {
                 mShowEq = checked(QStringLiteral("display_eq"));
                 showCorrections();
             })
        .add(changed, NameMatch::Is, {QStringLiteral("display_spk")},
             [this](const Notification&) {
                 mShowSpk = checked(QStringLiteral("display_spk"));
                 showMeasured();
             })
        .add(changed, NameMatch::StartsWith, {QStringLiteral("ch_checkbox_")},
             [this](const Notification& n) {
                 const int c = n.index();
                 if (c >= 0 && c < CalibrationResults::kChannels) {
                     mChSelected[static_cast<size_t>(c)] = checked(n.senderName()) ? 1 : 0;
                 }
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
                 const bool on = checked(name);
                 mIrcModel = static_cast<std::uint8_t>(on ? (mIrcModel | bit) : (mIrcModel & ~bit));
                 OLOG("mIrcModel %02x\n", mIrcModel);
                 if (bit == kIrcModulePhase) {
                     OLOG("mOptionIrcDelay %d\n", on ? 1 : 0);
                 }
             });
}

void CAutoCalWnd::setUpChannels(const SceneProfile& live) {
    for (int c = 0; c < CalibrationResults::kChannels; ++c) {
        const std::string name = channelBox(c).toStdString();
        controls().setVisible(name, true);
        controls().setChecked(name, true, false);
        mChSelected[static_cast<size_t>(c)] = 1;
        const int type = live.outputs[c];
        if (type != kEmptySpeaker && type < kFirstSubwoofer) {
            continue;
        }
        controls().setChecked(name, false, false);
        controls().setEnabled(name, false);
        mChSelected[static_cast<size_t>(c)] = 0;
        if (type >= kFirstSubwoofer) {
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
    auto* label = qobject_cast<QLabel*>(control(kTips));
    return label ? label->text() : QString();
}

void CAutoCalWnd::setTips(const QString& keyedText) {
    controls().setText(kTips.toStdString(), keyedText.toStdString());
}

void CAutoCalWnd::showStep(int status) {
    const int step = runStepOf(status);
    if (step < 0 || step < shownStep_) {
        return;
    }
    shownStep_ = step;
    setTips(QString::fromLatin1(kRunSteps[static_cast<size_t>(step)].text));
}

void CAutoCalWnd::showCorrections() {
    if (graph_ != nullptr) {
        graph_->SetEqCurves(results_.correctionFreq(), results_.correctionDb(),
                            CalibrationResults::kChannels, mShowEq ? mChSelected : kNoneShown);
    }
}

void CAutoCalWnd::showMeasured() {
    if (graph_ != nullptr) {
        graph_->SetMeasuredCurves(results_.measuredFreq(), results_.measuredDb(),
                                  CalibrationResults::kChannels,
                                  mShowSpk ? mChSelected : kNoneShown);
    }
}

void CAutoCalWnd::startOrStop() {
    if (mIrcModel == 0) {
        CMsgWnd::ask(this, QStringLiteral("${tips}"), QStringLiteral("${irc_option_warning_tips}"),
                     {QStringLiteral("${confirm}")});
        return;
    }
    mIrcEqMode = 0;
    for (int k = 0; k < kTargetCurves; ++k) {
        if (checked(QStringLiteral("audio_effect_%1").arg(k))) {
            mIrcEqMode = k + 1;
            break;
        }
    }
    mIrcCh = 0;
    for (int c = 0; c < CalibrationResults::kChannels; ++c) {
        if (checked(channelBox(c))) {
            mIrcCh = static_cast<std::uint16_t>(mIrcCh | (1u << c));
        }
    }
    OLOG("mIrcCh = 0x%x\n", mIrcCh);
    if (state_.running) {
        stopRun();
    } else {
        controls().setText(kStartButton.toStdString(), "${stop}");
        setTips(QStringLiteral("${start_irc_tips}"));
        shownStep_ = -1;
        if (auto* b = qobject_cast<CSButtonUI*>(control(kStartButton))) {
            b->setSelected(true);
        }
        mIrcResultReady = 0;
        runChannels_ = mIrcCh;
        thread_->start(mIrcModel, mIrcCh, static_cast<std::uint8_t>(mIrcEqMode));
    }
    mIrcResultHandled = 0;
}

void CAutoCalWnd::stopRun() {
    device_.IRC_Ctrl(irc_control::kStop, 0, 0, Delivery::Synchronous);
    state_.stop = true;
    thread_->join();
    runFinished(false);
    setTips(QStringLiteral("${irc_stoped}"));
}

void CAutoCalWnd::applyOnUnit() {
    device_.IRC_Ctrl(irc_control::kApply, 0, static_cast<std::uint8_t>(mIrcEqMode),
                     Delivery::Synchronous);
    mIrcResultHandled = 1;
}

void CAutoCalWnd::applyResult() {
    if (!state_.running && mIrcResultReady == 1 && mIrcResultHandled == 0) {
        applyOnUnit();
        // The unit's setting has changed under the main window, which must show it now rather
        // than when this window closes (a close after an apply reads the unit back anyway). The
        // apply is done once the main window shows it.
        if (isSignalConnected(QMetaMethod::fromSignal(&CAutoCalWnd::resultApplied))) {
            setTips(QStringLiteral("${irc_applying}"));
            emit resultApplied();
        } else {
            resultShown();
        }
    } else {
        setTips(QStringLiteral("${irc_start_tips}"));
    }
}

void CAutoCalWnd::resultShown() {
    setTips(QStringLiteral("${irc_applyed}"));
}

void CAutoCalWnd::cancelResult() {
    if (!state_.running && mIrcResultReady == 1 && mIrcResultHandled == 0) {
        device_.IRC_Ctrl(irc_control::kCancel, 0, 0, Delivery::Synchronous);
        setTips(QStringLiteral("${irc_canceled}"));
        mIrcResultHandled = 1;
    } else {
        setTips(QStringLiteral("${irc_start_tips}"));
    }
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
    if (state_.running) {
        // The unit is measuring and must be stopped, not left running behind a closed window.
        CMsgWnd::notice(this, QStringLiteral("${irc_close_running}"));
        return;
    }
    thread_->join();
    int result = 1;
    if (mIrcResultHandled != 1) {
        if (mIrcResultReady == 1) {
            const int answer =
                CMsgWnd::ask(this, QStringLiteral("${tips}"), QStringLiteral("${irc_apply_tips}"),
                             {QStringLiteral("${irc_apply}"), QStringLiteral("${cancel}"),
                              QStringLiteral("${irc_discard}")});
            if (answer == kAnswerApply) {
                applyOnUnit();
            } else if (answer == kAnswerDiscard) {
                device_.IRC_Ctrl(irc_control::kCancel, 0, 0, Delivery::Synchronous);
                result = 0;
            } else {
                // Back to the window, the measured result still there to apply or discard.
                return;
            }
        } else {
            device_.IRC_Ctrl(irc_control::kCancel, 0, 0, Delivery::Synchronous);
            result = 0;
        }
    }
    done(result);
}

void CAutoCalWnd::onMessage(const WindowMessageEvent& m) {
    switch (m.message()) {
        case kMsgProgress:
            controls().setValue("progress", static_cast<int>(m.wparam()));
            break;
        case kMsgRunEnded:
            onRunEnded(static_cast<IrcRunEnd>(m.wparam()));
            break;
        default:
            break;
    }
}

void CAutoCalWnd::runFinished(bool succeeded) {
    controls().setText(kStartButton.toStdString(), "${start_irc}");
    controls().setEnabled(kStartButton.toStdString(), true);
    if (auto* b = qobject_cast<CSButtonUI*>(control(kStartButton))) {
        b->setSelected(false);
    }
    mIrcResultReady = succeeded ? 1 : 0;
}

void CAutoCalWnd::onRunEnded(IrcRunEnd end) {
    // A unit that went away mid-run can report nothing more: the run ends here, with the window
    // closable and nothing to apply.
    if (end == IrcRunEnd::UnitLost && !state_.stop) {
        thread_->join();
        runFinished(false);
        setTips(QStringLiteral("${irc_unit_lost}"));
    }
}

void CAutoCalWnd::listenTo(UnitEvents& events) {
    reports_.clear();
    reports_.push_back(events.subscribe<CalibrationStepReport>(
        [this](const CalibrationStepReport& r) { onStep(r); }));
    reports_.push_back(events.subscribe<CalibrationSpectrumReadyReport>(
        [this](const CalibrationSpectrumReadyReport& r) { onChannelReady(r.kStatus, r.channel); }));
    reports_.push_back(events.subscribe<CalibrationEqReadyReport>(
        [this](const CalibrationEqReadyReport& r) { onChannelReady(r.kStatus, r.channel); }));
    reports_.push_back(events.subscribe<CalibrationDataReport>(
        [this](const CalibrationDataReport&) { onDataReady(); }));
    reports_.push_back(events.subscribe<CalibrationDoneReport>(
        [this](const CalibrationDoneReport& r) { onEnded(r.kStatus, r.progress); }));
    reports_.push_back(events.subscribe<CalibrationExitReport>(
        [this](const CalibrationExitReport& r) { onEnded(r.kStatus, r.progress); }));
    reports_.push_back(events.subscribe<CalibrationFailedReport>(
        [this](const CalibrationFailedReport& r) { onFailed(r); }));
    reports_.push_back(
        events.subscribe<IrcDistanceReport>([this](const IrcDistanceReport& r) { onDistance(r); }));
    reports_.push_back(
        events.subscribe<IrcEqReport>([this](const IrcEqReport& r) { onEqBand(r); }));
    reports_.push_back(
        events.subscribe<IrcSpectrumReport>([this](const IrcSpectrumReport& r) { onSpectrum(r); }));
}

// The poller reads the status the unit last reported; a stopped run shows nothing more.
bool CAutoCalWnd::takeStatus(int status) {
    state_.status = status;
    return !state_.stop;
}

void CAutoCalWnd::onStep(const CalibrationStepReport& r) {
    if (takeStatus(r.step)) {
        showStep(r.step);
        state_.progress = r.progress;
    }
}

void CAutoCalWnd::onChannelReady(int status, int channel) {
    if (takeStatus(status)) {
        showStep(status);
        state_.reportCh = channel;
    }
}

void CAutoCalWnd::onDataReady() {
    if (takeStatus(irc_status::kDataUpdate)) {
        showStep(irc_status::kDataUpdate);
        state_.dataPending = true;
    }
}

void CAutoCalWnd::onEnded(int status, int progress) {
    if (takeStatus(status)) {
        setTips(QStringLiteral("${irc_completed}"));
        runFinished(true);
        state_.progress = progress;
        controls().setValue("progress", progress);
    }
}

void CAutoCalWnd::onFailed(const CalibrationFailedReport& r) {
    if (takeStatus(r.kStatus)) {
        runFinished(false);
        if (r.failure >= 0 && r.failure < static_cast<int>(kFailureTexts.size())) {
            setTips(QString::fromLatin1(kFailureTexts[static_cast<size_t>(r.failure)]));
        }
    }
}

void CAutoCalWnd::onDistance(const IrcDistanceReport& r) {
    if (state_.stop) {
        return;
    }
    const QString name = QStringLiteral("ch_%1: ").arg(r.channel);
    // A skin without the label shows no distance.
    controls().setVisible(name.toStdString(), true);
    controls().setText(name.toStdString(),
                       QString::asprintf("%f", double(r.distance)).toStdString());
}

void CAutoCalWnd::onEqBand(const IrcEqReport& r) {
    if (state_.stop) {
        return;
    }
    OLOG("message DSP_IRC_EQ\n");
    OLOG("ch(%d), band(%d), freq=%d, Q=%1.2f, Gain=%.2f\n", r.channel, r.band, r.frequency,
         double(r.q), double(r.gain));
    if (results_.storeBand(r.channel, r.band, r.frequency, r.q, r.gain)) {
        OLOG("update EQ response\n");
        showCorrections();
        OLOG("update EQ response end\n");
    }
}

void CAutoCalWnd::onSpectrum(const IrcSpectrumReport& r) {
    if (!state_.stop && results_.storePoint(r.channel, r.band, r.frequency, r.gain)) {
        showMeasured();
    }
}

void CAutoCalWnd::exportCurves() {
    if (runChannels_ == 0 || state_.running) {
        setTips(QStringLiteral("${irc_start_tips}"));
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
    const std::string csv = calibrationCsv(results_, runChannels_);
    bool ok = writeAtomically(path, QByteArray::fromStdString(csv));
    if (ok && graph_ != nullptr) {
        QSaveFile file(picture);
        ok = file.open(QIODevice::WriteOnly) && graph_->grab().save(&file, "PNG") && file.commit();
    }
    CMsgWnd::notice(this,
                    ok ? QStringLiteral("${irc_export_ok}") : QStringLiteral("${irc_export_fail}"));
}

}  // namespace oberin
