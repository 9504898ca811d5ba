#pragma once

#include <QDir>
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

// Where the render tests leave their pictures (the user guide's come from here); runs at another
// screen scale keep theirs apart ("test-output/scale-2"). Made when missing.
#ifdef OBERIN_TEST_OUTPUT_DIR
inline QString pictureFolder() {
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR");
    QString out = QStringLiteral(OBERIN_TEST_OUTPUT_DIR);
    if (!scale.isEmpty() && scale != QStringLiteral("1")) {
        out += QStringLiteral("/scale-") + scale;
    }
    QDir().mkpath(out);
    return out;
}
#endif

}  // namespace oberin::test
