#include "app/shell_controls.h"
#include "tests/support/gui_test_setup.h"
#include "ui/language_manager.h"
#include "ui/skin.h"

namespace oberin::test {

void setUpGuiTests() {
    ui::setUpSkin();
    registerShellControls();
    ui::LanguageManager::instance().select(QStringLiteral("en"));
}

}  // namespace oberin::test
