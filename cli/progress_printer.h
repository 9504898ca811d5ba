#pragma once

#include <cstdio>
#include <string>

namespace oberin::cli {

// How progress is shown on standard error: a bar redrawn in place on a terminal, a plain line
// per tenth otherwise (a log or a pipe gets no carriage returns).
enum class ProgressStyle { Bar, Lines };

// The style for a stream: Bar when it is a terminal.
ProgressStyle progressStyleFor(std::FILE* stream);

// Shows one operation's progress ("backup", "restore") on `to`. A line names what `done` and
// `total` count ("exchanges"); with nothing named it shows the percentage alone.
class ProgressPrinter {
public:
    ProgressPrinter(std::FILE* to, ProgressStyle style, std::string label,
                    std::string counted = "exchanges")
        : to_(to), style_(style), label_(std::move(label)), counted_(std::move(counted)) {}
    ProgressPrinter(const ProgressPrinter&) = delete;
    ProgressPrinter& operator=(const ProgressPrinter&) = delete;
    // Ends a bar's line, so that what follows starts on a line of its own.
    ~ProgressPrinter();

    void update(int done, int total);

private:
    std::FILE* to_;
    ProgressStyle style_;
    std::string label_;
    std::string counted_;
    int shown_ = -1;  // the percentage (bar) or tenth (lines) shown last
    bool barOpen_ = false;
};

}  // namespace oberin::cli
