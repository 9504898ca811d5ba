#include "manager/control_text.h"

#include <cstdarg>
#include <cstdio>

namespace oberin {

std::string controlText(const char* format, ...) {
    // Every text a control shows is short; one line of a value and its unit.
    char buffer[64];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buffer);
}

}  // namespace oberin
