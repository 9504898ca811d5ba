#pragma once

#include <functional>

namespace oberin {

// How far a transfer with the unit has come: `done` of `total` exchanges. Called on the thread
// that runs the transfer, after each exchange.
using TransferProgress = std::function<void(int done, int total)>;

// Counts the exchanges of one transfer against the number it plans, for its progress.
class ProgressCount {
public:
    ProgressCount(const TransferProgress& report, int total) : report_(report), total_(total) {}

    void step() {
        ++done_;
        if (report_) {
            report_(done_, total_);
        }
    }

private:
    const TransferProgress& report_;
    int total_;
    int done_ = 0;
};

}  // namespace oberin
