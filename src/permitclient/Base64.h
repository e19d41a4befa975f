#pragma once

#include <cstdint>
#include <string>

namespace HttpUtils {

// Ends every full line of 72 characters with CR LF. Empty for fewer than three bytes.
std::string base64Encode(const std::uint8_t* data, std::uint32_t size);

// Skips whatever is outside the alphabet and stops at padding, which may be missing. `size` holds
// the room on entry and the bytes written after success.
bool base64Decode(const std::string& text, std::uint8_t* out, std::uint32_t* size);

}  // namespace HttpUtils
