#include <cstdio>
#include <cstring>

#include "common/build_info.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("oberin-dspctl %s\n", oberin::kApplicationVersion);
        return 0;
    }
    std::fprintf(stderr, "usage: oberin-dspctl --version\n");
    return 2;
}
