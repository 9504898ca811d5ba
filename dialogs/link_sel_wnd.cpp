#include "dialogs/link_sel_wnd.h"

#include <QAbstractButton>
#include <algorithm>

#include "common/debug_log.h"

namespace oberin {

using ui::NameMatch;
using ui::Notification;

namespace {
QString rowName(int r) {
    return QStringLiteral("check_box_%1").arg(r);
}
}  // namespace

CMsgLinkSelWnd::CMsgLinkSelWnd(QWidget* owner, const std::array<int, kLinkChannels>& types,
                               const std::array<int, kLinkChannels>& links, bool linkMode)
    : SkinDialog(QStringLiteral("XML_LINK_SEL"), QStringLiteral("msgcbwnd"), owner),
      types_(types),
      partners_(linkPartners(types)),
      existing_(existingLinkPairs(types, links, linkMode)) {
    closeOnClick(QStringLiteral("cancel_btn"), 0);
    routes()
        .add({ui::notify::kClick}, NameMatch::Is, {QStringLiteral("confirm_btn")},
             [this](const Notification&) { confirm(); })
        .add({ui::notify::kSelectChanged}, NameMatch::Is,
             {QStringLiteral("check_box_left"), QStringLiteral("check_box_right")},
             [this](const Notification& n) {
                 auto* option = qobject_cast<QAbstractButton*>(n.sender);
                 if (option == nullptr || !option->isChecked()) {
                     return;
                 }
                 OLOG("OnSelectChanged\n");
                 recompute(n.senderName() == QLatin1String("check_box_left"));
                 fillRows(false);
             });
    recompute(true);
    fillRows(true);
}

void CMsgLinkSelWnd::recompute(bool lowerFirst) {
    candidates_ = candidateLinkPairs(types_, partners_, lowerFirst);
}

void CMsgLinkSelWnd::fillRows(bool setSelection) {
    for (int r = 0; r < kRows; ++r) {
        auto* option = qobject_cast<QAbstractButton*>(control(rowName(r)));
        if (option == nullptr) {
            continue;
        }
        const bool offered = r < kOfferedRows && r < static_cast<int>(candidates_.size());
        if (offered) {
            const LinkPair& p = candidates_[static_cast<std::size_t>(r)];
            option->setText(QStringLiteral("CH%1 -> CH%2").arg(p.source + 1).arg(p.target + 1));
            if (setSelection) {
                option->setChecked(std::find(existing_.begin(), existing_.end(), p) !=
                                   existing_.end());
            }
        } else {
            option->setChecked(false);
        }
        option->setVisible(offered);
    }
}

void CMsgLinkSelWnd::confirm() {
    chosen_.clear();
    for (int r = 0; r < kOfferedRows && r < static_cast<int>(candidates_.size()); ++r) {
        auto* option = qobject_cast<QAbstractButton*>(control(rowName(r)));
        if (option != nullptr && option->isChecked()) {
            chosen_.push_back(candidates_[static_cast<std::size_t>(r)]);
        }
    }
    done(1);
}

}  // namespace oberin
