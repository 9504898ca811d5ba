// oberin-check-firmware MCU_IMAGE FLASH_IMAGE: exit 0 when both are valid images of the supported
// model with the kind tag of their part (the MCU image with the MCU parser, the flash image with
// the flash parser), 1 otherwise
// with the result of each bad one on standard error.
#include <cstdio>
#include <filesystem>

#include "upgrade/upgrade_image.h"

int main(int argc, char** argv) {
    using namespace oberin;
    if (argc != 3) {
        std::fprintf(stderr, "usage: oberin-check-firmware MCU_IMAGE FLASH_IMAGE\n");
        return 2;
    }
    struct Check {
        const char* path;
        ImageParser parser;
        std::uint8_t tag;  // the flash parser alone lets any tag pass; a carried image may not
    };
    const Check checks[] = {{argv[1], MCUUpgParsingFile, kMcuImageTag},
                            {argv[2], FlashUpgParsingFile, kDspImageTag}};
    int rc = 0;
    for (const Check& c : checks) {
        const ImageLoad load = c.parser(std::filesystem::path(c.path), ImageCheckContext{});
        if (load.result != ImageLoadResult::Loaded || load.image.kindTag != c.tag) {
            std::fprintf(stderr, "oberin-check-firmware: %s is no valid image (result %d)\n",
                         c.path, static_cast<int>(load.result));
            rc = 1;
        }
    }
    return rc;
}
