#include "dialogs/alignment_wnd.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "model/speaker_types.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"

namespace oberin {
namespace {

QString named(const char* format, int c) {
    return QString::fromLatin1(format).arg(c);
}

// A typed number, with a comma taken as the decimal point; nothing for an empty field.
std::optional<double> typedNumber(const QString& text, bool& bad) {
    QString t = text.trimmed();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok) {
        bad = true;
        return std::nullopt;
    }
    return value;
}

QString milliseconds(double ms) {
    return QString::number(ms, 'f', 3) + QStringLiteral(" ms");
}

}  // namespace

CAlignmentWnd::CAlignmentWnd(QWidget* owner, const SceneProfile& live,
                             const AlignmentInput& remembered)
    : SkinDialog(QStringLiteral("XML_ALIGNMENT"), QStringLiteral("alignmentwnd"), owner),
      live_(live) {
    closeOnClick(QStringLiteral("confirm_btn"), Apply);
    closeOnClick(QStringLiteral("cancel_btn"), Closed);
    if (auto* apply = qobject_cast<QPushButton*>(control(QStringLiteral("confirm_btn")))) {
        apply->setDefault(true);
    }
    if (auto* unit = qobject_cast<QComboBox*>(control(QStringLiteral("align_unit")))) {
        unit->setCurrentIndex(remembered.unit == DistanceUnit::Inches ? 1 : 0);
        connect(unit, &QComboBox::currentIndexChanged, this, [this] { update(); });
    }
    if (auto* t = qobject_cast<QLineEdit*>(control(QStringLiteral("align_temperature")))) {
        t->setText(QString::number(remembered.celsius, 'g', 4));
        connect(t, &QLineEdit::textChanged, this, [this] { update(); });
    }
    for (int c = 0; c < kOutputChannels; ++c) {
        const auto i = static_cast<std::size_t>(c);
        const SpeakerTypeInfo& type = speakerTypeInfo(live.outputs[i]);
        const QString outputName =
            QStringLiteral("CH%1 ").arg(c + 1) +
            QString::fromUtf8(type.labelText.data(), static_cast<qsizetype>(type.labelText.size()));
        ui::setKeyedText(control(named("align_name_%1", c)), outputName);
        if (auto* edit = qobject_cast<QLineEdit*>(control(named("align_distance_%1", c)))) {
            edit->setAccessibleName(
                ui::formatKeyed(QStringLiteral("${acc_align_distance}"),
                                {ui::LanguageManager::instance().resolve(outputName)}));
            edit->setAccessibleDescription(
                ui::formatKeyed(QStringLiteral("${acc_align_distance_desc}"), {}));
            if (remembered.distance[i]) {
                edit->setText(QString::number(*remembered.distance[i], 'g', 6));
            }
            connect(edit, &QLineEdit::textChanged, this, [this] { update(); });
            if (c == 0) {
                edit->setFocus(Qt::OtherFocusReason);
            }
        }
    }
    update();
}

AlignmentInput CAlignmentWnd::input() const {
    AlignmentInput in;
    bool bad = false;
    for (int c = 0; c < kOutputChannels; ++c) {
        if (auto* edit = qobject_cast<QLineEdit*>(control(named("align_distance_%1", c)))) {
            in.distance[static_cast<std::size_t>(c)] = typedNumber(edit->text(), bad);
        }
    }
    if (auto* unit = qobject_cast<QComboBox*>(control(QStringLiteral("align_unit")))) {
        in.unit = unit->currentIndex() == 1 ? DistanceUnit::Inches : DistanceUnit::Centimetres;
    }
    if (auto* t = qobject_cast<QLineEdit*>(control(QStringLiteral("align_temperature")))) {
        in.celsius = typedNumber(t->text(), bad).value_or(20.0);
    }
    return in;
}

void CAlignmentWnd::update() {
    bool bad = false;
    for (int c = 0; c < kOutputChannels; ++c) {
        if (auto* edit = qobject_cast<QLineEdit*>(control(named("align_distance_%1", c)))) {
            typedNumber(edit->text(), bad);
        }
    }
    if (auto* t = qobject_cast<QLineEdit*>(control(QStringLiteral("align_temperature")))) {
        typedNumber(t->text(), bad);
    }
    const AlignmentInput in = input();
    plan_ = proposeDelays(live_, in);
    for (int c = 0; c < kOutputChannels; ++c) {
        const float now = live_.channels[static_cast<std::size_t>(c)].delay;
        ui::setKeyedText(control(named("align_now_%1", c)), milliseconds(now));
        QString proposed;
        for (const DelayProposal& row : plan_.rows) {
            if (row.channel == c) {
                proposed =
                    milliseconds(row.proposedMs) +
                    (row.refused ? QStringLiteral(" — ") +
                                       ui::formatKeyed(QString::fromStdString(row.reason), {})
                                 : QString());
            }
        }
        ui::setKeyedText(control(named("align_proposed_%1", c)), proposed);
    }
    QString note;
    if (bad) {
        note = QStringLiteral("${align_not_number}");
    } else if (!plan_.error.empty()) {
        note = QString::fromStdString(plan_.error);
    } else if (std::any_of(plan_.rows.begin(), plan_.rows.end(),
                           [](const DelayProposal& row) { return row.refused; })) {
        note = QStringLiteral("${align_refused_note}");
    } else {
        note = ui::formatKeyed(QStringLiteral("${align_sound_speed}"),
                               {QString::number(speedOfSound(in.celsius), 'f', 1),
                                QString::number(in.celsius, 'g', 4)});
    }
    ui::setKeyedText(control(QStringLiteral("align_note")), note);
    bool takes = !bad && plan_.error.empty();
    bool changes = false;
    for (const DelayProposal& row : plan_.rows) {
        changes = changes || (!row.refused && row.proposedMs != row.currentMs);
    }
    if (auto* apply = qobject_cast<QPushButton*>(control(QStringLiteral("confirm_btn")))) {
        apply->setEnabled(takes && changes);
    }
}

}  // namespace oberin
