#pragma once

#include <span>
#include <string_view>

namespace oberin {

// Questions and notices put to the user, as the manager needs them without a window: titles,
// texts and captions are language keys ("${tips}", "${geq_mode_tips}"); a text may also mix
// keys with literal text ("${device_not_match} 35"). The GUI asks with its message window;
// tests answer from a script. Called on the GUI thread only; each returns when the user has
// answered.
class UserPrompt {
public:
    virtual ~UserPrompt() = default;

    // The two standard buttons; true for yes.
    virtual bool ask(std::string_view titleKey, std::string_view textKey) = 0;
    // Up to three buttons with these captions: 1 for the first, 0 for the second or for
    // closing the window, 2 for the third.
    virtual int choose(std::string_view titleKey, std::string_view text,
                       std::span<const std::string_view> captions) = 0;
    // A notice with the single button "${confirm}".
    virtual void tell(std::string_view titleKey, std::string_view text) = 0;
};

}  // namespace oberin
