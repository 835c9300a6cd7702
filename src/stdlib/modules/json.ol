# Orlith Standard JSON Library (std:json)

fn is_valid(raw: String) -> Bool:
    return json_is_valid(raw)

fn get(raw: String, key: String) -> String:
    return json_get_str(raw, key)

fn get_str(raw: String, key: String) -> String:
    return json_get_str(raw, key)

fn get_int(raw: String, key: String) -> Int:
    return json_get_int(raw, key)

fn get_float(raw: String, key: String) -> Float:
    return json_get_float(raw, key)

fn get_bool(raw: String, key: String) -> Bool:
    return json_get_bool(raw, key)

fn get_type(raw: String, key: String) -> String:
    return json_get_type(raw, key)

fn stringify_str(val: String) -> String:
    return json_stringify_str(val)

fn stringify_int(val: Int) -> String:
    return json_stringify_int(val)

fn stringify_bool(val: Bool) -> String:
    return json_stringify_bool(val)

fn stringify_float(val: Float) -> String:
    return json_stringify_float(val)
