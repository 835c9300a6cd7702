# Test helper: runs its one argument through the shell and exits with its status.
fn main() -> Int:
    let args = os_get_args()
    return os_exec(args[len(args) - 1])
