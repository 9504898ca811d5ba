#pragma once

#include <cstdarg>
#include <ctime>
#include <filesystem>
#include <string>

namespace oberin {

// The process-wide debug log. Silent until enabled; once enabled every line goes to standard
// output and to the log file. Safe to call from every thread.
//
// The file is UTF-8 throughout: wide-format lines are converted before they are written, so a
// log that mixes both kinds of line stays readable in any editor.
namespace debug_log {

// Whether the switch file ("savelog.ini") is in `dir`: a file that exists, or one whose test
// fails only because access is denied.
bool switchFileIn(const std::filesystem::path& dir);

// Switches the log on when the switch file exists in `dir`, writing "save.log" there. Returns
// whether the log is now on.
bool enableFromSwitchFile(const std::filesystem::path& dir, bool echoToStdout = true);

// Switches the log on when the switch file exists in `switchDir`, writing "save.log" into
// `logDir`, which is created when missing. Returns whether the log is now on.
bool enableFromSwitchFile(const std::filesystem::path& switchDir,
                          const std::filesystem::path& logDir, bool echoToStdout = true);

// As above, writing `fileName` instead of "save.log": each program keeps its own log, so one
// started in the other's folder neither mixes its lines in nor starts the other's log afresh.
bool enableFromSwitchFile(const std::filesystem::path& switchDir,
                          const std::filesystem::path& logDir, const std::string& fileName,
                          bool echoToStdout);

// Switches the log on, appending to `file`, which is created when missing. The file starts empty
// unless another process has it open for its own log at that moment; lines are only ever added
// at its end, each whole. Returns false when the file cannot be created; the log then stays silent.
bool enable(const std::filesystem::path& file, bool echoToStdout = true);

// Closes the file and makes every further call silent.
void disable();

bool enabled();

// printf-style; a message longer than 1023 units is cut.
void logA(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logW(const wchar_t* format, ...);

// The local-time stamp line "Y.MM.DD HH:m:s:ms\n" (month, day and hour padded to two digits;
// minute, second and millisecond not).
std::string formatTimeStamp(const std::tm& local, int millisecond);
void logTimeStamp();

}  // namespace debug_log

// Short names used throughout the code.
#define OLOG(...) ::oberin::debug_log::logA(__VA_ARGS__)
#define OLOGW(...) ::oberin::debug_log::logW(__VA_ARGS__)

}  // namespace oberin
