#pragma once

namespace oberin {

// The entry routine: log switch, screen scale, skin, main window, single instance, first
// connection, message loop, clean shutdown. Returns the process's exit code.
int runApplication(int argc, char** argv);

}  // namespace oberin
