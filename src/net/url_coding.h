// Percent-encoding of text for URLs.
#pragma once

#include <string>
#include <string_view>

namespace orlith::net {

// Every byte but A-Z, a-z, 0-9 and "-._~" becomes "%" and two upper-case
// hexadecimal digits (a space is "%20", never "+").
std::string url_encode(std::string_view text);

// "+" becomes a space and "%XY" (two hexadecimal digits of either case, or
// "+" and one digit) the byte XY; any other "%" stays. Bytes that do not form
// valid UTF-8 come back as U+FFFD.
std::string url_decode(std::string_view text);

// The decoding of a URI's path: only "%XY" with two hexadecimal digits
// becomes the byte XY, except "%00", which stays as written; "+" stays "+".
// Bytes that do not form valid UTF-8 come back as U+FFFD.
std::string percent_decode_path(std::string_view text);

}  // namespace orlith::net
