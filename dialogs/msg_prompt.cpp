#include "dialogs/msg_prompt.h"

#include "dialogs/msg_wnd.h"

namespace oberin {
namespace {

QString toQ(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

bool MsgWndPrompt::ask(std::string_view titleKey, std::string_view textKey) {
    return CMsgWnd::ask(owner_.data(), toQ(titleKey), toQ(textKey)) == 1;
}

}  // namespace oberin
