/*
 * Shared file steps for the bundle writers. Each failure is reported as the caller's message
 * template with the system's reason substituted for "{}". Writes go whole through
 * platform::write_output_file, and a copy reads the whole source into memory first. XML and HTML
 * escapers differ only in how they spell the apostrophe.
 */
#include "packaging/bundle_files.h"

#include <system_error>

#include "platform/output_file.h"
#include "platform/fs.h"

namespace orlith::packaging {

namespace fs = std::filesystem;

std::string with_reason(std::string_view message, std::string_view reason) {
    std::string out(message);
    // Only the first "{}" is replaced. A message without one is returned unchanged and the reason
    // is dropped: "Failed to write X: {}" with "Permission denied" gives "Failed to write X:
    // Permission denied".
    if (auto at = out.find("{}"); at != std::string::npos) out.replace(at, 2, reason);
    return out;
}

Result<void> create_folders(const fs::path& folder, std::string_view message) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return err(with_reason(message, ec.message()));
    // This catches a path that already exists as something other than a folder when no error code
    // was set; any error from is_directory itself also reads as "Not a directory".
    if (!fs::is_directory(folder, ec)) return err(with_reason(message, "Not a directory"));
    return {};
}

Result<void> write_text(const fs::path& file, std::string_view text, std::string_view message) {
    Result<void> written = platform::write_output_file(file, text);
    if (!written) return err(with_reason(message, written.error()));
    return {};
}

bool same_file_path(const fs::path& a, const fs::path& b) {
    std::error_code ec1;
    std::error_code ec2;
    // weakly_canonical resolves links along the existing part of the path, so a link and its
    // target compare equal.
    const fs::path na = fs::weakly_canonical(fs::absolute(a), ec1);
    const fs::path nb = fs::weakly_canonical(fs::absolute(b), ec2);
    // If either path cannot be resolved, the comparison falls back to a purely lexical one, which
    // follows no links.
    if (ec1 || ec2) return a.lexically_normal() == b.lexically_normal();
    return na == nb;
}

Result<void> copy_unless_same(const fs::path& from, const fs::path& to, std::string_view message, bool program) {
    if (same_file_path(from, to)) return {};
    Result<std::string> bytes = platform::read_file(from);
    if (!bytes) return err(with_reason(message, bytes.error()));
    Result<void> written = platform::write_output_file(
        to, bytes.value(), program ? platform::OutputMode::program : platform::OutputMode::data);
    if (!written) return err(with_reason(message, written.error()));
    return {};
}

namespace {

// The text with the markup characters written as references; the quote is
// `apostrophe`, which XML and HTML spell differently.
std::string markup_escape(std::string_view text, std::string_view apostrophe) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += apostrophe; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

std::string xml_escape(std::string_view text) { return markup_escape(text, "&apos;"); }

std::string html_escape(std::string_view text) { return markup_escape(text, "&#39;"); }

}  // namespace orlith::packaging
