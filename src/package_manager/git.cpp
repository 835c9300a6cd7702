// Git checkouts through the external git program. Every revision and URL
// goes after an end-of-options marker or is refused when git could read it
// as an option.
#include <system_error>
#include <vector>

#include "bundler/package_name.h"
#include "package_manager/package_manager.h"
#include "platform/fs.h"
#include "platform/spawn.h"
#include "platform/utf8.h"

namespace orlith::package_manager {

namespace fs = std::filesystem;

namespace {

Result<platform::SpawnResult> run_git(std::vector<std::string> args, const fs::path& working_dir = {}) {
    args.insert(args.begin(), "git");
    platform::SpawnOptions options;
    options.capture_output = true;
    options.stdin_mode = platform::StdinMode::null_device;
    options.working_dir = platform::path_to_utf8(working_dir);
    return platform::run_process(args, options);
}

// What git printed, trimmed, its line breaks kept and every other control
// character escaped: it may quote the remote's own text.
std::string trimmed_text(const std::string& bytes) {
    return utf8::escape_controls_keep_lines(utf8::trim(utf8::sanitize(bytes)));
}

bool is_hex(std::string_view text) {
    for (char c : text) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) return false;
    }
    return true;
}

// A tag or branch git could take for an option (its checkout reads even a
// revision before "--" as one) is refused before git runs.
Result<void> check_revision(const std::optional<std::string>& revision, std::string_view what) {
    if (revision && revision->starts_with("-")) {
        return err("Invalid Git " + std::string(what) + " '" + bundler::escape_controls(*revision) + "'");
    }
    return Ok{};
}

}  // namespace

Result<std::string> clone_or_fetch_git_repo(std::string_view url, const fs::path& dest,
                                            const std::optional<std::string>& tag,
                                            const std::optional<std::string>& branch,
                                            const std::optional<std::string>& commit) {
    if (auto valid = check_revision(tag, "tag"); !valid) return err(valid.error());
    if (auto valid = check_revision(branch, "branch"); !valid) return err(valid.error());
    if (commit && (commit->size() < 4 || commit->size() > 64 || !is_hex(*commit))) {
        return err("Invalid commit hash '" + bundler::escape_controls(*commit) + "'");
    }
    const std::string dest_text = platform::path_to_utf8(dest);
    std::error_code ec;
    const bool refreshed = fs::exists(dest / ".git", ec);
    if (refreshed) {
        std::vector<std::string> args = {"fetch", "--all", "--tags"};
        // A shallow checkout holds only its tip; a pinned commit may lie before it.
        if (commit && fs::exists(dest / ".git" / "shallow", ec)) args.push_back("--unshallow");
        auto fetched = run_git(args, dest);
        if (!fetched) return err("Failed to run 'git fetch' in '" + dest_text + "': " + fetched.error());
        // A checkout cloned at one tag or branch follows that one alone; a
        // branch asked for now is fetched by name so that it can be checked out.
        if (branch && !tag && !commit) {
            (void)run_git({"fetch", "origin", "+refs/heads/" + *branch + ":refs/remotes/origin/" + *branch}, dest);
        }
    } else {
        if (fs::exists(fs::symlink_status(dest, ec))) fs::remove_all(dest, ec);
        if (dest.has_parent_path()) fs::create_directories(dest.parent_path(), ec);
        std::vector<std::string> args = {"clone"};
        if (tag || branch) args.insert(args.end(), {"--branch", tag ? *tag : *branch});
        // Only the tip is needed unless an older commit is to be checked out.
        if ((tag || branch) && !commit) args.insert(args.end(), {"--depth", "1"});
        args.insert(args.end(), {"--", std::string(url), dest_text});
        auto cloned = run_git(args);
        if (!cloned) return err("Failed to execute 'git clone': " + cloned.error() + ". Is git installed?");
        if (cloned->exit_code != 0) return err("git clone failed: " + trimmed_text(cloned->err));
    }
    if (commit) {
        auto checked = run_git({"checkout", *commit, "--"}, dest);
        if (!checked) return err("Failed to checkout commit '" + *commit + "': " + checked.error());
        if (checked->exit_code != 0) {
            return err("git checkout commit '" + *commit + "' failed: " + trimmed_text(checked->err));
        }
    } else if (tag || branch) {
        const std::string& revision = tag ? *tag : *branch;
        const std::string what = (tag ? "tag '" : "branch '") + utf8::escape_controls(revision) + "'";
        // A refreshed checkout moves to the branch as just fetched, also
        // when it never had that branch or holds an older tip of it.
        std::vector<std::string> args = {"checkout", revision, "--"};
        if (refreshed && !tag) args = {"checkout", "-B", revision, "refs/remotes/origin/" + revision, "--"};
        auto checked = run_git(args, dest);
        if (!checked) return err("Failed to checkout " + what + ": " + checked.error());
        if (checked->exit_code != 0) {
            return err("git checkout " + what + " failed: " + trimmed_text(checked->err));
        }
    }
    auto head = run_git({"rev-parse", "HEAD"}, dest);
    if (!head) return err("Failed to get commit hash: " + head.error());
    std::string hash = trimmed_text(head->out);
    if (head->exit_code != 0 || hash.empty()) {
        const std::string reason = trimmed_text(head->err);
        return err("Failed to get commit hash: " + (reason.empty() ? "git rev-parse printed no commit" : reason));
    }
    return hash;
}

}  // namespace orlith::package_manager
