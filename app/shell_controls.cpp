#include "app/shell_controls.h"

#include "graph/ui_equalizer.h"
#include "ui/skin.h"

namespace oberin {

void registerShellControls() {
    // The skin tag "Curve" is the response graph.
    ui::SkinLoader::registerControl(QStringLiteral("Curve"),
                                    [](QWidget* parent) { return new UIEqualizer(parent); });
    ui::SkinLoader::registerControl(UIEqualizer::className(),
                                    [](QWidget* parent) { return new UIEqualizer(parent); });
}

}  // namespace oberin
