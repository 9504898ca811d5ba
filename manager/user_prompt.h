#pragma once

#include <string_view>

namespace oberin {

// A yes/no question put to the user, as the manager needs it without a window: the title and
// the text are language keys ("${tips}", "${geq_mode_tips}"). The GUI asks with its message
// window; tests answer from a script. Called on the GUI thread only; it returns when the user
// has answered.
class UserPrompt {
public:
    virtual ~UserPrompt() = default;

    // True for yes.
    virtual bool ask(std::string_view titleKey, std::string_view textKey) = 0;
};

}  // namespace oberin
