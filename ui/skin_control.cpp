/*
 * Constructs the drawn-control base; it only passes the parent on to QFrame.
 */
#include "ui/skin_control.h"

namespace oberin::ui {

SkinControl::SkinControl(QWidget* parent) : QFrame(parent) {}

}  // namespace oberin::ui
