#pragma once

#include <QApplication>
#include <QStringList>
#include <QTimer>

#include "dialogs/msg_wnd.h"
#include "ui/keyed_text.h"

namespace oberin::test {

// Answers every message window that shows up (as a user clicking its button would) and keeps
// the texts they showed, in order.
class MessageDismisser {
public:
    MessageDismisser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* msg = qobject_cast<CMsgWnd*>(top); msg != nullptr && msg->isVisible()) {
                    texts << ui::shownText(msg->control(QStringLiteral("MessageText")));
                    msg->done(1);
                }
            }
        });
        timer_.start(10);
    }
    QStringList texts;

private:
    QTimer timer_;
};

}  // namespace oberin::test
