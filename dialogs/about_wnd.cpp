#include "dialogs/about_wnd.h"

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
