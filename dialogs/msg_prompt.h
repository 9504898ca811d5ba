#pragma once

#include <QPointer>
#include <QWidget>

#include "manager/user_prompt.h"

namespace oberin {

// The manager's questions and notices asked with the message window, owned by the window they
// belong to.
class MsgWndPrompt final : public UserPrompt {
public:
    explicit MsgWndPrompt(QWidget* owner) : owner_(owner) {}

    bool ask(std::string_view titleKey, std::string_view textKey) override;
    int choose(std::string_view titleKey, std::string_view text,
               std::span<const std::string_view> captions) override;
    void tell(std::string_view titleKey, std::string_view text) override;

private:
    QPointer<QWidget> owner_;
};

}  // namespace oberin
