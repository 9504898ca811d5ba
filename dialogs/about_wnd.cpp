#include "dialogs/about_wnd.h"

#include <utility>

#include "common/build_info.h"
#include "ui/keyed_text.h"
#include "ui/language_manager.h"

namespace oberin {

namespace {
constexpr const char* kModel = "KX470";
QString keyText(const char* key) {
    return ui::LanguageManager::instance().resolve(QLatin1String(key));
}
}  // namespace

QString CAboutWnd::firmwareLine(const AboutIdentity& id) {
    if (id.modelCode == -1) {
        return QStringLiteral("%1 %2").arg(QLatin1String(kModel), keyText("${dsp_disconnect}"));
    }
    return QStringLiteral("%1 %2 v%3.%4")
        .arg(QLatin1String(kModel), keyText("${version}"))
        .arg(id.masterVersion)
        .arg(id.slaveVersion);
}

QString CAboutWnd::softwareLine() {
    return QStringLiteral("%1 v%2").arg(keyText("${soft_version}"),
                                        QLatin1String(kApplicationVersion));
}

QString CAboutWnd::embeddedFirmwareLine() {
    return QStringLiteral("%1 v%2.%3")
        .arg(keyText("${inner_fw_version}"))
        .arg(kEmbeddedFirmwareMajor)
        .arg(kEmbeddedFirmwareMinor);
}

QString CAboutWnd::flashLine(const std::optional<std::array<int, 4>>& flash) {
    if (!flash) {
        return QStringLiteral("%1 %2").arg(keyText("${dsp_flash_version}"),
                                           keyText("${no_answer}"));
    }
    // The four bytes as the command-line tool's info prints them.
    return QStringLiteral("%1 %2").arg(
        keyText("${dsp_flash_version}"),
        QString::asprintf("%02d%02d%02d%02d", (*flash)[0], (*flash)[1], (*flash)[2], (*flash)[3]));
}

QString CAboutWnd::bootloaderLine(const std::optional<int>& bootloader) {
    return QStringLiteral("%1 %2").arg(
        keyText("${bootloader_version}"),
        bootloader ? QString::number(*bootloader) : keyText("${no_answer}"));
}

void CAboutWnd::showVersionLines(const QString& flash, const QString& bootloader) {
    for (const auto& [name, text] :
         {std::pair{"flash_version", flash}, std::pair{"boot_version", bootloader}}) {
        if (QWidget* line = control(QLatin1String(name))) {
            ui::setKeyedText(line, text);
            line->setVisible(true);
        }
    }
}

void CAboutWnd::showAskingUnit() {
    const QString asking = QStringLiteral(" \u2026");
    showVersionLines(keyText("${dsp_flash_version}") + asking,
                     keyText("${bootloader_version}") + asking);
}

void CAboutWnd::showUnitVersions(const UnitVersions& versions) {
    showVersionLines(flashLine(versions.flash), bootloaderLine(versions.bootloader));
}

CAboutWnd::CAboutWnd(QWidget* owner, const AboutIdentity& identity)
    : SkinDialog(QStringLiteral("XML_ABOUT"), QStringLiteral("msgwnd"), owner) {
    closeOnClick(QStringLiteral("confirm_btn"), 1);
    closeOnClick(QStringLiteral("cancel_btn"), 0);
    ui::setKeyedText(control(QStringLiteral("fw_version")), firmwareLine(identity));
    ui::setKeyedText(control(QStringLiteral("soft_version")), softwareLine());
    if (QWidget* inner = control(QStringLiteral("inner_fw_version"))) {
        ui::setKeyedText(inner, embeddedFirmwareLine());
        inner->setVisible(true);
    }
    ui::setKeyedText(control(QStringLiteral("company_title")), QStringLiteral("Oberin Audio DSP"));
}

}  // namespace oberin
