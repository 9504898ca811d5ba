#pragma once

#include <QString>

namespace oberin::test {

// The skin and the languages as the application sets them up; English selected. Each suite
// links its own definition (the app suites also register the shell's controls).
void setUpGuiTests();

// Selects a language for a test and restores English afterwards.
class LanguageScope {
public:
    explicit LanguageScope(const QString& language);
    ~LanguageScope();
};

}  // namespace oberin::test
