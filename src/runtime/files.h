// The file built-ins, engine-neutral. Paths are UTF-8 texts resolved against
// the process's current folder. Operating-system failures never escape:
// each function gives its failure value (false, -1, the empty text, an
// empty list). A path holding a NUL character names no file and fails
// (runtime/outside_names.h).
// The strict built-ins' argument checks stay in the adapters, with the
// texts of runtime/messages.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orlith::runtime {

// "fs_read_to_string": the whole file, every byte that is not part of valid
// UTF-8 read as U+FFFD; the empty text when it cannot be read (a folder
// included).
std::string fs_read_to_string(std::string_view path);

// "fs_write_to_string": creates or empties the file and writes the content.
bool fs_write_to_string(std::string_view path, std::string_view content);

// "fs_append_to_string": appends the content, creating the file when missing.
bool fs_append_to_string(std::string_view path, std::string_view content);

// "fs_file_exists" / "os_file_exists": whether the path's metadata can be
// read, following links (folders count).
bool fs_file_exists(std::string_view path);

// "fs_remove_file" / "os_remove_file": removes a file (or a link itself);
// a folder is not removed and gives false, as a missing file does.
bool fs_remove_file(std::string_view path);

// "fs_create_dir": whether the folder exists afterwards, missing parents
// created too.
bool fs_create_dir(std::string_view path);

// "fs_list_dir": the entry names in the order the system lists them,
// without "." and ".."; each byte of a name that is not part of valid UTF-8
// reads as U+FFFD; a folder that cannot be read gives the empty list.
std::vector<std::string> fs_list_dir(std::string_view path);

// "fs_copy_file": copies a regular file's contents over `to`, replacing an
// existing file. Copying a file onto itself (same path, or another name of
// the same file) changes nothing and gives false, so it never empties it.
bool fs_copy_file(std::string_view from, std::string_view to);

// "fs_move_file": renames a file or folder; an existing destination file is
// replaced where the file system allows.
bool fs_move_file(std::string_view from, std::string_view to);

// "fs_file_size": the size from the path's metadata (following links), -1
// when it cannot be read.
std::int64_t fs_file_size(std::string_view path);

bool fs_is_dir(std::string_view path);   // "fs_is_dir": an existing folder
bool fs_is_file(std::string_view path);  // "fs_is_file": an existing regular file

}  // namespace orlith::runtime
