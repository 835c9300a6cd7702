# Every route refuses this program: a declaration takes a built-in's name.
fn fv_mine(a: String, b: String) -> Bool:
    return a == b

fn fv_use():
    let fs_write_to_string = fv_mine
    print(fs_write_to_string("fv_out.txt", "data"))

fv_use()
