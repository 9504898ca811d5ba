#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "manager/user_prompt.h"

namespace oberin {

// Answers questions from a script (no when it runs out) and keeps what was asked.
class FakeUserPrompt final : public UserPrompt {
public:
    std::deque<bool> answers;
    std::vector<std::pair<std::string, std::string>> asked;  // (title key, text key)

    bool ask(std::string_view titleKey, std::string_view textKey) override {
        asked.emplace_back(titleKey, textKey);
        if (answers.empty()) {
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }
};

}  // namespace oberin
