// The current user's registry and shell on Windows, as the installation
// uses them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bin/setup/setup.h"
#include "common/result.h"

namespace orlith::setup {

// Sets a string value below HKEY_CURRENT_USER (REG_EXPAND_SZ when
// `expandable`, else REG_SZ), creating the key; no name sets the key's
// default value.
Result<void> reg_set_string(std::string_view key, std::optional<std::string_view> name, std::string_view data,
                            bool expandable);

// Every key is read and written below HKEY_CURRENT_USER\<base>: the hive
// itself when `base` is empty (the installer), a key of their own in tests.
class Win32Registry : public SetupRegistry {
public:
    explicit Win32Registry(std::string base = {});
    UserPath read_user_path() override;
    Result<void> reg_set_string(std::string_view key, std::optional<std::string_view> name, std::string_view data,
                                bool expandable) override;
    void broadcast_environment_change() override;
    void notify_associations_changed() override;

private:
    std::string full_key(std::string_view key) const;
    std::string base_;
};

}  // namespace orlith::setup
