#pragma once

namespace oberin {

// Registers the application's own controls with the skin loader, by the class names the
// layouts use.
void registerShellControls();

}  // namespace oberin
