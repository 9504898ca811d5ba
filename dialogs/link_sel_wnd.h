#pragma once

#include <array>
#include <vector>

#include "dialogs/link_pairing.h"
#include "ui/skin_dialog.h"

namespace oberin {

// Lets the user choose which left/right output pairs to link. At most three pairs are offered
// ("check_box_0" to "check_box_2"); "check_box_left" / "check_box_right" choose which side of a
// pair is copied to the other. Result 1 with `chosen()` filled when confirmed, else 0.
class CMsgLinkSelWnd : public ui::SkinDialog {
    Q_OBJECT

public:
    static constexpr int kRows = 4;
    static constexpr int kOfferedRows = 3;

    CMsgLinkSelWnd(QWidget* owner, const std::array<int, kLinkChannels>& types,
                   const std::array<int, kLinkChannels>& links, bool linkMode);

    const std::vector<LinkPair>& candidates() const { return candidates_; }
    const std::vector<LinkPair>& chosen() const { return chosen_; }

private:
    void recompute(bool lowerFirst);
    void fillRows(bool setSelection);
    void confirm();

    std::array<int, kLinkChannels> types_;
    std::array<int, kLinkChannels> partners_;
    std::vector<LinkPair> existing_;
    std::vector<LinkPair> candidates_;
    std::vector<LinkPair> chosen_;
};

}  // namespace oberin
