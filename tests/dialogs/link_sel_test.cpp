#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <memory>

#include "dialogs/link_pairing.h"
#include "dialogs/link_sel_chooser.h"
#include "dialogs/link_sel_wnd.h"

namespace oberin {
namespace {

using Types = std::array<int, kLinkChannels>;
constexpr std::array<int, kLinkChannels> kNoLinks{-1, -1, -1, -1, -1, -1};

struct Row {
    bool visible;
    QString text;
    bool checked;
};

std::vector<Row> rows(CMsgLinkSelWnd& w) {
    std::vector<Row> out;
    for (int r = 0; r < CMsgLinkSelWnd::kRows; ++r) {
        auto* b = qobject_cast<QAbstractButton*>(w.control(QStringLiteral("check_box_%1").arg(r)));
        out.push_back({!b->isHidden(), b->text(), b->isChecked()});
    }
    return out;
}

QAbstractButton* button(CMsgLinkSelWnd& w, const char* name) {
    return qobject_cast<QAbstractButton*>(w.control(QLatin1String(name)));
}

TEST(LinkPairing, PartnersAndCandidates) {
    // Front left full, front right full, rear left, rear right, two subwoofers.
    const Types types{6, 12, 15, 18, 22, 23};
    const auto partners = linkPartners(types);
    EXPECT_EQ(partners, (std::array<int, 6>{1, 0, 3, 2, 5, 4}));
    EXPECT_EQ(candidateLinkPairs(types, partners, true),
              (std::vector<LinkPair>{{0, 1}, {2, 3}, {4, 5}}));
    EXPECT_EQ(candidateLinkPairs(types, partners, false),
              (std::vector<LinkPair>{{1, 0}, {3, 2}, {5, 4}}));
    // Unassigned channels and types without a mirror have no partner: the mono subwoofer is
    // not paired with an empty output.
    EXPECT_EQ(linkPartners(Types{6, 2, 3, 0, 0, 24}), (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
    EXPECT_TRUE(
        candidateLinkPairs(Types{6, 2, 3, 0, 0, 24}, linkPartners(Types{6, 2, 3, 0, 0, 24}), false)
            .empty());
    // Existing links count only with link mode on, once per pair.
    const std::array<int, 6> links{1, 0, -1, -1, 5, 4};
    EXPECT_EQ(existingLinkPairs(types, links, true), (std::vector<LinkPair>{{0, 1}, {4, 5}}));
    EXPECT_TRUE(existingLinkPairs(types, links, false).empty());
}

TEST(CMsgLinkSelWnd, OffersAPairUnselectedAndTurnsItAround) {
    CMsgLinkSelWnd w(nullptr, Types{1, 7, 0, 0, 0, 0}, kNoLinks, false);
    ASSERT_TRUE(w.loaded());
    auto r = rows(w);
    EXPECT_TRUE(r[0].visible);
    EXPECT_EQ(r[0].text, QStringLiteral("CH1 -> CH2"));
    EXPECT_FALSE(r[0].checked);
    for (int i = 1; i < 4; ++i) {
        EXPECT_FALSE(r[static_cast<std::size_t>(i)].visible) << i;
    }
    button(w, "check_box_right")->click();
    r = rows(w);
    EXPECT_EQ(r[0].text, QStringLiteral("CH2 -> CH1"));
    EXPECT_TRUE(r[0].visible);
    button(w, "check_box_left")->click();
    EXPECT_EQ(rows(w)[0].text, QStringLiteral("CH1 -> CH2"));
}

TEST(CMsgLinkSelWnd, ExistingLinksStartSelectedAndConfirmReturnsTheChosenPairs) {
    CMsgLinkSelWnd w(nullptr, Types{6, 12, 15, 18, 22, 23}, {1, 0, -1, -1, 5, 4}, true);
    auto r = rows(w);
    EXPECT_TRUE(r[0].checked);
    EXPECT_FALSE(r[1].checked);
    EXPECT_TRUE(r[2].checked);
    EXPECT_FALSE(r[3].visible);
    button(w, "check_box_1")->click();  // also link the rear pair
    button(w, "check_box_0")->click();  // and drop the front one
    QTimer::singleShot(0, &w, [&w] { button(w, "confirm_btn")->click(); });
    EXPECT_EQ(w.exec(), 1);
    EXPECT_EQ(w.chosen(), (std::vector<LinkPair>{{2, 3}, {4, 5}}));
}

TEST(CMsgLinkSelWnd, AtMostThreePairsAreOffered) {
    // Four front-left tweeters facing one front-right tweeter make four mirror pairs.
    const Types four{1, 1, 1, 1, 7, 0};
    const auto candidates = candidateLinkPairs(four, linkPartners(four), true);
    ASSERT_EQ(candidates.size(), 4u);
    CMsgLinkSelWnd w(nullptr, four, kNoLinks, false);
    auto r = rows(w);
    EXPECT_TRUE(r[2].visible);
    EXPECT_FALSE(r[3].visible);
    for (int i = 0; i < 4; ++i) {
        button(w, qPrintable(QStringLiteral("check_box_%1").arg(i)))->setChecked(true);
    }
    QTimer::singleShot(0, &w, [&w] { button(w, "confirm_btn")->click(); });
    EXPECT_EQ(w.exec(), 1);
    EXPECT_EQ(w.chosen().size(), 3u);
}

TEST(CMsgLinkSelWnd, CancelReturnsZeroAndNothingChosen) {
    CMsgLinkSelWnd w(nullptr, Types{6, 12, 15, 18, 22, 23}, kNoLinks, false);
    button(w, "check_box_0")->setChecked(true);
    QTimer::singleShot(0, &w, [&w] { button(w, "cancel_btn")->click(); });
    EXPECT_EQ(w.exec(), 0);
    EXPECT_TRUE(w.chosen().empty());
}

// The manager's link choice through the window: it opens on the live profile with its links,
// and answers the confirmed pairs, or nothing when cancelled.
TEST(LinkSelChooser, AnswersTheConfirmedPairsOfTheWindow) {
    auto live = std::make_unique<SceneProfile>();
    live->linkMode = 1;
    live->linkOutputs = {1, 0, -1, -1, -1, -1};
    LinkSelChooser chooser(nullptr);
    QStringList shownRows;
    const auto answer = [&shownRows](const char* buttonName) {
        QTimer::singleShot(0, [&shownRows, buttonName] {
            auto* w = qobject_cast<CMsgLinkSelWnd*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            for (const Row& r : rows(*w)) {
                if (r.visible && r.checked) {
                    shownRows << r.text;
                }
            }
            button(*w, buttonName)->click();
        });
    };
    answer("confirm_btn");
    const auto pairs = chooser.choose(*live);
    // The existing link is offered selected, and confirming keeps it.
    EXPECT_EQ(shownRows, QStringList{QStringLiteral("CH1 -> CH2")});
    ASSERT_TRUE(pairs.has_value());
    EXPECT_EQ(*pairs, (LinkChooser::Pairs{{0, 1}}));

    answer("cancel_btn");
    EXPECT_FALSE(chooser.choose(*live).has_value());
}

}  // namespace
}  // namespace oberin
