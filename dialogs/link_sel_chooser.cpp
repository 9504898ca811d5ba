#include "dialogs/link_sel_chooser.h"

#include <algorithm>
#include <array>

#include "dialogs/link_sel_wnd.h"

namespace oberin {

std::optional<LinkChooser::Pairs> LinkSelChooser::choose(const SceneProfile& live) {
    std::array<int, kLinkChannels> types{};
    std::array<int, kLinkChannels> links{};
    std::copy(live.outputs.begin(), live.outputs.end(), types.begin());
    std::copy(live.linkOutputs.begin(), live.linkOutputs.end(), links.begin());
    CMsgLinkSelWnd window(owner_.data(), types, links, live.linkMode == 1);
    if (window.exec() != 1) {
        return std::nullopt;
    }
    Pairs pairs;
    for (const LinkPair& p : window.chosen()) {
        pairs.emplace_back(p.source, p.target);
    }
    return pairs;
}

}  // namespace oberin
