#include "dialogs/noise_threshold_wnd.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <optional>

#include "common/debug_log.h"
#include "device/dsp_device.h"
#include "device/protocol.h"
#include "device/unit_commands.h"
#include "device/unit_limits.h"
#include "dialogs/msg_wnd.h"
#include "model/input_sources.h"
#include "model/scene_profile.h"
#include "model/value_rules.h"
#include "ui/arrow_edit.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

namespace {

const QString kValueEdit = QStringLiteral("value_edt");
// Rows of inputs the layout has.
constexpr int kNoiseRows = 6;
// Where a noise bar starts before the first report.
constexpr int kNoNoise = -100;

}  // namespace

CNoiseThresholdWnd::CNoiseThresholdWnd(QWidget* owner, SceneProfile& live, DspDevice& device,
                                       bool connected)
    : SkinDialog(QStringLiteral("XML_NOISE_THRESHOLD"), QStringLiteral("NoiseThresholdWnd"), owner),
      live_(live),
      device_(device),
      opened_(live.inputThreshold) {
    routes()
        .add({ui::notify::kReturn}, NameMatch::Is, {kValueEdit},
             [this](const Notification&) { commitTyped(KeepFocus::Yes); })
        // Leaving the field applies what was typed and lets the focus go where it was sent
        // (Tab, a click), instead of pulling it back into the field.
        .add({ui::notify::kKillFocus}, NameMatch::Is, {kValueEdit},
             [this](const Notification&) { commitTyped(KeepFocus::No); })
        .add({ui::notify::kValueChangedUp}, NameMatch::Is, {kValueEdit},
             [this](const Notification&) { step(1); })
        .add({ui::notify::kValueChangedDown}, NameMatch::Is, {kValueEdit},
             [this](const Notification&) { step(-1); });
    closeOnClick(QStringLiteral("confirm_btn"), 1);
    closeOnClick(QStringLiteral("cancel_btn"), 0);

    showThreshold(live_.inputThreshold);
    if (auto* edit = qobject_cast<ui::UIArrowEdit*>(control(kValueEdit))) {
        edit->setAccessibleTexts(
            ui::formatKeyed(QStringLiteral("${acc_threshold}"), {}),
            ui::formatKeyed(QStringLiteral("${acc_threshold_desc}"),
                            {QString::number(kInputThresholdOff + 1),
                             QString::number(unit_limit::kInputThresholdDb.highest)}));
    }
    channelCount_ = sourceTrimCount(live_.currentSource);
    for (int i = 0; i < kNoiseRows; ++i) {
        controls().setValue(QStringLiteral("progress_%1").arg(i).toStdString(), kNoNoise);
        const bool shown = i < channelCount_;
        controls().setVisible(QStringLiteral("in_%1").arg(i).toStdString(), shown);
        controls().setVisible(QStringLiteral("prg_group_%1").arg(i).toStdString(), shown);
    }
    timer_.setInterval(kPollPeriodMs);
    connect(&timer_, &QTimer::timeout, this, &CNoiseThresholdWnd::poll);
    if (connected) {
        timer_.start();
    }
}

void CNoiseThresholdWnd::done(int result) {
    // Closed any way: nothing more is asked of the unit.
    stopped_ = true;
    timer_.stop();
    if (result != 1 && live_.inputThreshold != opened_) {
        // The unit has been playing with the tried thresholds; a cancel must leave it as found.
        OLOG("input threshold back to %d dB\n", opened_);
        live_.inputThreshold = opened_;
        UnitCommands(device_).Input_Ch_Threshold_Ctrl(static_cast<std::int8_t>(opened_),
                                                      Delivery::Queued);
    }
    SkinDialog::done(result);
}

void CNoiseThresholdWnd::onNotify(const Notification& n) {
    if (n.type == ui::notify::kClick && n.senderName() == QStringLiteral("closebtn") &&
        live_.inputThreshold != opened_) {
        // A threshold tried on the unit is not dropped unasked.
        const int answer = CMsgWnd::ask(
            this, QStringLiteral("${tips}"),
            ui::formatKeyed(QStringLiteral("${noise_keep_tips}"),
                            {live_.inputThreshold < kInputThresholdOff + 1
                                 ? offText()
                                 : QStringLiteral("%1 dBu").arg(live_.inputThreshold)}),
            {QStringLiteral("${noise_keep}"), QStringLiteral("${cancel}"),
             QStringLiteral("${noise_discard}")});
        // Any other answer goes back to the window.
        if (answer == CMsgWnd::kConfirmed) {
            done(1);
        } else if (answer == CMsgWnd::kThird) {
            done(0);
        }
        return;
    }
    SkinDialog::onNotify(n);
}

void CNoiseThresholdWnd::poll() {
    OLOG("WM_TIMER %d\n", kPollTimerId);
    if (stopped_) {
        return;
    }
    // With no inputs the request names channels 0 to -1, as the unit has always been asked.
    UnitCommands(device_).Get_Input_Noise(0, static_cast<std::uint8_t>(channelCount_ - 1),
                                          Delivery::Queued);
}

QString CNoiseThresholdWnd::offText() const {
    return ui::LanguageManager::instance().resolve(QStringLiteral("${off}"));
}

void CNoiseThresholdWnd::showThreshold(int db) {
    controls().setText(kValueEdit.toStdString(),
                       db < kInputThresholdOff + 1 ? offText().toStdString()
                                                   : QStringLiteral("%1dBu").arg(db).toStdString());
}

std::optional<int> CNoiseThresholdWnd::shownThreshold() const {
    auto* edit = qobject_cast<ui::UIArrowEdit*>(control(kValueEdit));
    const QString text = edit != nullptr ? edit->text() : QString();
    if (text == offText()) {
        return kInputThresholdOff;
    }
    return readIntegerText(text.toStdString());
}

void CNoiseThresholdWnd::commitTyped(KeepFocus focus) {
    if (stopped_) {
        return;
    }
    const std::optional<int> typed = shownThreshold();
    if (!typed) {
        showThreshold(live_.inputThreshold);
        controls().showRejected(kValueEdit.toStdString());
        return;
    }
    apply(limitInputThreshold(*typed), focus);
}

void CNoiseThresholdWnd::step(int delta) {
    if (stopped_) {
        return;
    }
    apply(limitInputThreshold(
        static_cast<int64_t>(shownThreshold().value_or(live_.inputThreshold)) + delta));
}

void CNoiseThresholdWnd::apply(int db, KeepFocus focus) {
    OLOG("on input threshold edit change to %d dB\n", db);
    showThreshold(db);
    live_.inputThreshold = db;
    UnitCommands(device_).Input_Ch_Threshold_Ctrl(static_cast<std::int8_t>(db), Delivery::Queued);
    if (auto* edit = qobject_cast<ui::UIArrowEdit*>(control(kValueEdit));
        edit != nullptr && focus == KeepFocus::Yes) {
        edit->lineEdit()->setFocus();
    }
}

void CNoiseThresholdWnd::listenTo(UnitEvents& events) {
    noise_ = events.subscribe<NoiseReport>([this](const NoiseReport& r) { showNoise(r); });
}

void CNoiseThresholdWnd::showNoise(const NoiseReport& r) {
    OLOG("input noise value %.1f %.1f %.1f %.1f %.2f %.1f\n", double(r.noise[0]),
         double(r.noise[1]), double(r.noise[2]), double(r.noise[3]), double(r.noise[4]),
         double(r.noise[5]));
    for (int i = 0; i < channelCount_ && i < kNoiseRows; ++i) {
        const float v = r.noise[static_cast<size_t>(i)];
        controls().setText(QStringLiteral("noise_%1").arg(i).toStdString(),
                           QString::asprintf(" %.1f", double(v)).toStdString());
        controls().setValue(QStringLiteral("progress_%1").arg(i).toStdString(),
                            static_cast<int>(std::lround(v)));
    }
}

}  // namespace oberin
