#include "tests/support/gui_test_setup.h"
#include "ui/language_manager.h"

namespace oberin::test {

LanguageScope::LanguageScope(const QString& language) {
    ui::LanguageManager::instance().select(language);
}

LanguageScope::~LanguageScope() {
    ui::LanguageManager::instance().select(QStringLiteral("en"));
}

}  // namespace oberin::test
