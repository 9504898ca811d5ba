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

// What a message window showed.
struct ShownQuestion {
    QString text;
    QString confirmCaption;
    bool cancelIsDefault = false;
    bool optionShown = false;
    bool optionTicked = false;
};

// Answers each message window that shows up with the next of `answers` (Confirm once they run
// out), and keeps what each showed.
class QuestionAnswerer {
public:
    explicit QuestionAnswerer(std::deque<Answer> answers = {}) : answers_(std::move(answers)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* msg = qobject_cast<CMsgWnd*>(top); msg != nullptr && msg->isVisible()) {
                    answer(*msg);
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
    static W* part(CMsgWnd& msg, const char* name) {
        return qobject_cast<W*>(msg.control(QLatin1String(name)));
    }

    void answer(CMsgWnd& msg) {
        if (look) {
            look(msg);
        }
        auto* option = part<QCheckBox>(msg, "option_check");
        shown.push_back({ui::shownText(msg.control(QStringLiteral("MessageText"))),
                         ui::shownText(msg.control(QStringLiteral("confirm_btn"))),
                         part<QPushButton>(msg, "cancel_btn")->isDefault(),
                         option != nullptr && !option->isHidden(),
                         option != nullptr && option->isChecked()});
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
                part<QAbstractButton>(msg, "cancel_btn")->click();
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
