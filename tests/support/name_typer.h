#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <deque>
#include <optional>

#include "dialogs/name_msg_wnd.h"

namespace oberin::test {

// Answers the name window: the next of `names` is typed over the edit's text and confirmed
// with Return; nullopt (or none left) cancels. Keeps the text each window opened with.
class NameTyper {
public:
    NameTyper() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* w = qobject_cast<CNameMsgWnd*>(top);
                if (w == nullptr || !w->isVisible()) {
                    continue;
                }
                auto* edit = qobject_cast<QLineEdit*>(w->control(QStringLiteral("name_edt")));
                opened << edit->text();
                std::optional<QString> next;
                if (!names.empty()) {
                    next = names.front();
                    names.pop_front();
                }
                if (next) {
                    edit->setText(*next);
                    QTest::keyClick(edit, Qt::Key_Return);
                } else {
                    qobject_cast<QAbstractButton*>(w->control(QStringLiteral("cancel_btn")))
                        ->click();
                }
            }
        });
        timer_.start(10);
    }
    std::deque<std::optional<QString>> names;
    QStringList opened;

private:
    QTimer timer_;
};

}  // namespace oberin::test
