#pragma once

#include <cstdio>
#include <string>

namespace oberin::testing_support {

// A temporary FILE* and what was written to it, for code that prints to a stream.
class FileCapture {
public:
    FileCapture() : file_(std::tmpfile()) {}
    ~FileCapture() { std::fclose(file_); }
    FileCapture(const FileCapture&) = delete;
    FileCapture& operator=(const FileCapture&) = delete;

    std::FILE* file() { return file_; }
    std::string text() {
        std::fflush(file_);
        std::rewind(file_);
        std::string s;
        for (int ch = std::fgetc(file_); ch != EOF; ch = std::fgetc(file_)) {
            s += static_cast<char>(ch);
        }
        return s;
    }

private:
    std::FILE* file_;
};

}  // namespace oberin::testing_support
