#include "cli/progress_printer.h"

#include <unistd.h>

#include <algorithm>

namespace oberin::cli {
namespace {

constexpr int kBarWidth = 40;

}  // namespace

ProgressStyle progressStyleFor(std::FILE* stream) {
    return isatty(fileno(stream)) == 1 ? ProgressStyle::Bar : ProgressStyle::Lines;
}

ProgressPrinter::~ProgressPrinter() {
    if (barOpen_) {
        std::fputc('\n', to_);
        std::fflush(to_);
    }
}

void ProgressPrinter::update(int done, int total) {
    if (total <= 0) {
        return;
    }
    const int percent = std::clamp(done * 100 / total, 0, 100);
    if (style_ == ProgressStyle::Lines) {
        const int tenth = percent / 10;
        if (tenth != shown_) {
            shown_ = tenth;
            if (counted_.empty()) {
                std::fprintf(to_, "%s: %d%%\n", label_.c_str(), tenth * 10);
            } else {
                std::fprintf(to_, "%s: %d%% (%d of %d %s)\n", label_.c_str(), tenth * 10, done,
                             total, counted_.c_str());
            }
            std::fflush(to_);
        }
        return;
    }
    if (percent == shown_) {
        return;
    }
    shown_ = percent;
    const int filled = percent * kBarWidth / 100;
    std::fprintf(to_, "\r%s [%s%s] %3d%%", label_.c_str(), std::string(filled, '#').c_str(),
                 std::string(kBarWidth - filled, '.').c_str(), percent);
    std::fflush(to_);
    barOpen_ = true;
}

}  // namespace oberin::cli
