#pragma once

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "manager/user_prompt.h"

namespace oberin {

// Answers questions from a script (no, or 0, when it runs out) and keeps what was asked and
// told.
class FakeUserPrompt final : public UserPrompt {
public:
    std::deque<bool> answers;
    std::deque<int> choices;
    std::vector<std::pair<std::string, std::string>> asked;  // (title key, text key)
    std::vector<std::vector<std::string>> captions;          // per choose(), its captions
    std::vector<std::pair<std::string, std::string>> told;   // (title key, text)

    bool ask(std::string_view titleKey, std::string_view textKey) override {
        asked.emplace_back(titleKey, textKey);
        if (answers.empty()) {
            return false;
        }
        const bool yes = answers.front();
        answers.pop_front();
        return yes;
    }

    int choose(std::string_view titleKey, std::string_view text,
               std::span<const std::string_view> shown) override {
        asked.emplace_back(titleKey, text);
        captions.emplace_back(shown.begin(), shown.end());
        if (choices.empty()) {
            return 0;
        }
        const int choice = choices.front();
        choices.pop_front();
        return choice;
    }

    void tell(std::string_view titleKey, std::string_view text) override {
        told.emplace_back(titleKey, text);
    }
};

}  // namespace oberin
