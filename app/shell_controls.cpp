#include "app/shell_controls.h"

#include "graph/ui_equalizer.h"
#include "graph/ui_equalizer_ac.h"
#include "ui/circle_progress_ui.h"
#include "ui/sbutton_ui.h"
#include "ui/skin.h"

namespace oberin {

namespace {

template <class Control>
void registerByTagAndClass(const QString& tag) {
    const auto make = [](QWidget* parent) -> QWidget* { return new Control(parent); };
    ui::SkinLoader::registerControl(tag, make);
    ui::SkinLoader::registerControl(Control::className(), make);
}

}  // namespace

void registerShellControls() {
    // Skin tags: "Curve" the response graph, "CurveAc" the calibration graph.
    registerByTagAndClass<UIEqualizer>(QStringLiteral("Curve"));
    registerByTagAndClass<UIEqualizerAc>(QStringLiteral("CurveAc"));
    registerByTagAndClass<CCircleProgressUI>(QStringLiteral("CircleProgress"));
    registerByTagAndClass<CSButtonUI>(QStringLiteral("SButton"));
}

}  // namespace oberin
