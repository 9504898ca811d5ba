#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

#include <QTableWidget>

#include "dialogs/compare_wnd.h"
#include "dialogs/msg_wnd.h"
#include "ui/keyed_text.h"

namespace oberin::test {

// How the user answers a message window.
enum class Answer {
    Confirm,          // clicks the first button (the option left as it is)
    ConfirmUnticked,  // unticks the option, then clicks the first button
    Cancel,           // clicks "cancel_btn"
    Escape,           // presses Escape
    Return,           // presses Return (the default button)
};

// What a message window (or the compare window) showed.
struct ShownQuestion {
    QString text;
    // The compare window's rows, their cells joined by " | ".
    QStringList rows;
    QString confirmCaption;
    bool cancelIsDefault = false;
    bool optionShown = false;
    bool optionTicked = false;
};

// Answers each message window or compare window that shows up with the next of `answers`
// (Confirm once they run out), and keeps what each showed. The compare window has no cancel
// button: Cancel clicks its second button ("third_btn").
class QuestionAnswerer {
public:
    explicit QuestionAnswerer(std::deque<Answer> answers = {}) : answers_(std::move(answers)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* msg = qobject_cast<CMsgWnd*>(top); msg != nullptr && msg->isVisible()) {
                    if (look) {
                        look(*msg);
                    }
                    answer(*msg);
                    return;
                }
                if (auto* compare = qobject_cast<CCompareWnd*>(top);
                    compare != nullptr && compare->isVisible()) {
                    answer(*compare);
                    return;
                }
            }
        });
        timer_.start(10);
    }
    std::vector<ShownQuestion> shown;
    // Looks at each window before it is answered (renders, checks).
    std::function<void(CMsgWnd&)> look;

private:
    template <typename W>
    static W* part(ui::SkinDialog& msg, const char* name) {
        return qobject_cast<W*>(msg.control(QLatin1String(name)));
    }

    static QStringList rowsOf(const QTableWidget* table) {
        QStringList rows;
        for (int r = 0; table != nullptr && r < table->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columnCount(); ++c) {
                cells << (table->item(r, c) != nullptr ? table->item(r, c)->text() : QString());
            }
            rows << cells.join(QStringLiteral(" | "));
        }
        return rows;
    }

    void answer(ui::SkinDialog& msg) {
        auto* option = part<QCheckBox>(msg, "option_check");
        auto* cancel = part<QPushButton>(msg, "cancel_btn");
        QWidget* text = msg.control(QStringLiteral("MessageText"));
        shown.push_back(
            {ui::shownText(text != nullptr ? text : msg.control(QStringLiteral("compare_summary"))),
             rowsOf(part<QTableWidget>(msg, "compare_table")),
             ui::shownText(msg.control(QStringLiteral("confirm_btn"))),
             cancel != nullptr && cancel->isDefault(), option != nullptr && !option->isHidden(),
             option != nullptr && option->isChecked()});
        if (cancel == nullptr) {
            cancel = part<QPushButton>(msg, "third_btn");
        }
        Answer next = Answer::Confirm;
        if (!answers_.empty()) {
            next = answers_.front();
            answers_.pop_front();
        }
        switch (next) {
            case Answer::ConfirmUnticked:
                option->setChecked(false);
                [[fallthrough]];
            case Answer::Confirm:
                part<QAbstractButton>(msg, "confirm_btn")->click();
                break;
            case Answer::Cancel:
                cancel->click();
                break;
            case Answer::Escape:
                QTest::keyClick(&msg, Qt::Key_Escape);
                break;
            case Answer::Return:
                QTest::keyClick(&msg, Qt::Key_Return);
                break;
        }
    }

    std::deque<Answer> answers_;
    QTimer timer_;
};

}  // namespace oberin::test
