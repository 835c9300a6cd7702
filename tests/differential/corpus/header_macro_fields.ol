struct Mf:
    si_pid: Int
    sa_handler: String
    sigev_notify_function: Bool
    st_mtime: Int
let mf = Mf(1, "h", true, 4)
mf.si_pid = mf.si_pid + mf.st_mtime
print("mf", mf.si_pid, mf.sa_handler, mf.sigev_notify_function, mf.st_mtime)
