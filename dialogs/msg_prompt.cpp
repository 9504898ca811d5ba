#include "dialogs/msg_prompt.h"

#include <QStringList>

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

int MsgWndPrompt::choose(std::string_view titleKey, std::string_view text,
                         std::span<const std::string_view> captions) {
    QStringList q;
    for (std::string_view c : captions) {
        q << toQ(c);
    }
    return CMsgWnd::ask(owner_.data(), toQ(titleKey), toQ(text), q);
}

void MsgWndPrompt::tell(std::string_view titleKey, std::string_view text) {
    CMsgWnd::ask(owner_.data(), toQ(titleKey), toQ(text), {QStringLiteral("${confirm}")});
}

}  // namespace oberin
