#pragma once

#include <QPointer>
#include <QWidget>

#include "manager/user_prompt.h"

namespace oberin {

// The manager's questions asked with the message window and its two standard buttons, owned by
// the window they belong to.
class MsgWndPrompt final : public UserPrompt {
public:
    explicit MsgWndPrompt(QWidget* owner) : owner_(owner) {}

    bool ask(std::string_view titleKey, std::string_view textKey) override;

private:
    QPointer<QWidget> owner_;
};

}  // namespace oberin
