#include "app/shell_controls.h"

#include "app/equalizer_frame.h"
#include "ui/skin.h"

namespace oberin {

void registerShellControls() {
    // The response graph's place; the graph control replaces this registration.
    ui::SkinLoader::registerControl(QStringLiteral("Curve"),
                                    [](QWidget* parent) { return new EqualizerFrame(parent); });
}

}  // namespace oberin
