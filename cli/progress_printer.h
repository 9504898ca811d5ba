#pragma once

#include <cstdio>
#include <string>

namespace oberin::cli {

// How progress is shown on standard error: a bar redrawn in place on a terminal, a plain line
// per tenth otherwise (a log or a pipe gets no carriage returns).
enum class ProgressStyle { Bar, Lines };

// The style for a stream: Bar when it is a terminal.
ProgressStyle progressStyleFor(std::FILE* stream);

// Shows one operation's progress ("backup", "restore") on `to`.
class ProgressPrinter {
public:
    ProgressPrinter(std::FILE* to, ProgressStyle style, std::string label)
        : to_(to), style_(style), label_(std::move(label)) {}
    ProgressPrinter(const ProgressPrinter&) = delete;
    ProgressPrinter& operator=(const ProgressPrinter&) = delete;
    // Ends a bar's line, so that what follows starts on a line of its own.
    ~ProgressPrinter();

    void update(int done, int total);

private:
    std::FILE* to_;
    ProgressStyle style_;
    std::string label_;
    int shown_ = -1;  // the percentage (bar) or tenth (lines) shown last
    bool barOpen_ = false;
};

}  // namespace oberin::cli
