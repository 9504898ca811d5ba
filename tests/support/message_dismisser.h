#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <deque>

#include "dialogs/msg_wnd.h"
#include "ui/keyed_text.h"

namespace oberin::test {

// Answers every message window that shows up (as a user clicking its button would) and keeps
// the texts they showed, in order. Each window gets the next of `answers` as its result, 1 once
// they run out.
class MessageDismisser {
public:
    MessageDismisser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* msg = qobject_cast<CMsgWnd*>(top); msg != nullptr && msg->isVisible()) {
                    texts << ui::shownText(msg->control(QStringLiteral("MessageText")));
                    int answer = 1;
                    if (!answers.empty()) {
                        answer = answers.front();
                        answers.pop_front();
                    }
                    msg->done(answer);
                }
            }
        });
        timer_.start(10);
    }
    std::deque<int> answers;
    QStringList texts;

private:
    QTimer timer_;
};

}  // namespace oberin::test
