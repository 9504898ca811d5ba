// Arbitrary bytes as a firmware image file: the first byte picks the parser (DSP flash, MCU,
// bootloader or merged), the rest is the file. The whole input is also tried as a file name.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "upgrade/upgrade_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace oberin;
    if (size == 0)
        return 0;
    const std::span<const std::uint8_t> image(data + 1, size - 1);
    ImageLoad load;
    switch (data[0] % 4) {
        case 0:
            load = parseSingleImage(image, ImageKind::DspFlash, kSupportedModel);
            break;
        case 1:
            load = parseSingleImage(image, ImageKind::Mcu, kSupportedModel);
            break;
        case 2:
            load = parseSingleImage(image, ImageKind::Bootloader, kSupportedModel);
            break;
        default:
            load = parseMergedImageBytes(image, kSupportedModel);
            break;
    }
    // A loaded part's payload is exactly what its fields leave; anything else is a parser fault.
    std::size_t loaded = 0;
    for (const auto* part : {&load.image.mcu, &load.image.flash}) {
        if (*part)
            loaded += (*part)->payload.size() + kImageOverhead;
    }
    if (load.result == ImageLoadResult::Loaded ? loaded == 0 || loaded > image.size()
                                               : loaded != 0) {
        __builtin_trap();
    }
    (void)recognizeImageKind(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
