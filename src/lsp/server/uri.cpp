/*
 * Turns a document URI into a file-system path. The URI is trimmed and a file-scheme prefix
 * removed, then percent escapes are decoded, and a "/" before a drive letter is dropped before the
 * UTF-8 text becomes a path.
 */
#include "lsp/server/uri.h"

#include <array>
#include <string>

#include "net/url_coding.h"
#include "platform/fs.h"
#include "platform/utf8.h"

namespace orlith::lsp {

namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::filesystem::path uri_to_path(std::string_view uri) {
    std::string_view rest = utf8::trim(uri);
    for (std::string_view prefix : std::array<std::string_view, 3>{"file://localhost", "file://", "file:"}) {
        if (rest.starts_with(prefix)) {
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    std::string decoded = net::percent_decode_path(rest);
    if (decoded.size() > 2 && decoded[0] == '/' && is_ascii_letter(decoded[1]) && decoded[2] == ':') {
        decoded.erase(0, 1);
    }
    return platform::path_from_utf8(decoded);
}

}  // namespace orlith::lsp
