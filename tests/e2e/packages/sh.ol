# Test helper: runs its last argument through the shell, with "@orlith"
# standing for this orlith binary, and exits with the shell's status.
fn main() -> Int:
    let args = os_get_args()
    return os_exec(str_replace(args[len(args) - 1], "@orlith", args[0]))
