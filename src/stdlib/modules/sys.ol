# Orlith Standard System Information Library

let VERSION: String = "1.0.0"
let VENDOR: String = "Marnstead"

fn info():
    show("Orlith Standard Library v1.0.0 (Marnstead)")
