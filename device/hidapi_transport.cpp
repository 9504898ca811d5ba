/*
 * Implements HidTransport over hidapi, holding one device handle and remembering whether hid_init
 * ever succeeded. Every call that needs the device returns -1 or nullopt while no handle is open.
 * The destructor closes the handle before hid_exit, so the library is shut down only after its
 * device is released.
 */
#include "device/hidapi_transport.h"

#include <hidapi.h>

#include <array>

#include "common/utf8.h"

namespace oberin {
HidapiTransport::~HidapiTransport() {
    close();
    if (initialised_) {
        hid_exit();
    }
}

int HidapiTransport::init() {
    const int rc = hid_init();
    // Once set, the flag stays set even if a later init fails, so the destructor still calls
    // hid_exit.
    initialised_ = initialised_ || rc == 0;
    return rc;
}

bool HidapiTransport::open(std::uint16_t vendorId, std::uint16_t productId) {
    // A second open releases the earlier handle first, so at most one handle is held.
    close();
    handle_ = hid_open(vendorId, productId, nullptr);
    return handle_ != nullptr;
}

std::optional<std::wstring> HidapiTransport::descriptorString(DescriptorString which) {
    if (handle_ == nullptr) {
        return std::nullopt;
    }
    constexpr std::size_t kChars = 256;
    std::array<wchar_t, kChars> buffer{};
    int rc = -1;
    switch (which) {
        case DescriptorString::Manufacturer:
            rc = hid_get_manufacturer_string(handle_, buffer.data(), kChars - 1);
            break;
        case DescriptorString::Product:
            rc = hid_get_product_string(handle_, buffer.data(), kChars - 1);
            break;
        case DescriptorString::SerialNumber:
            rc = hid_get_serial_number_string(handle_, buffer.data(), kChars - 1);
            break;
        case DescriptorString::Indexed1:
            rc = hid_get_indexed_string(handle_, 1, buffer.data(), kChars - 1);
            break;
    }
    if (rc < 0) {
        return std::nullopt;
    }
    // Only 255 characters are offered to hidapi and the last slot is forced to a terminator, so a
    // longer string is cut short rather than left unterminated.
    buffer[kChars - 1] = L'\0';
    return std::wstring(buffer.data());
}

int HidapiTransport::setNonblocking(bool nonblocking) {
    return handle_ != nullptr ? hid_set_nonblocking(handle_, nonblocking ? 1 : 0) : -1;
}

int HidapiTransport::write(std::span<const std::uint8_t> report) {
    return handle_ != nullptr ? hid_write(handle_, report.data(), report.size()) : -1;
}

int HidapiTransport::read(std::span<std::uint8_t> buffer, int timeoutMs) {
    return handle_ != nullptr ? hid_read_timeout(handle_, buffer.data(), buffer.size(), timeoutMs)
                              : -1;
}

void HidapiTransport::close() {
    if (handle_ != nullptr) {
        hid_close(handle_);
        handle_ = nullptr;
    }
}

std::string HidapiTransport::lastError() const {
    const wchar_t* text = hid_error(handle_);
    return text != nullptr ? wideToUtf8(text) : std::string();
}

}  // namespace oberin
