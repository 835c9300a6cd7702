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

}  // namespace orlith::net
