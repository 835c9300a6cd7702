// Operating-system built-ins: the platform texts, the environment, child
// commands and the process.
#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"
#include "runtime/clock.h"
#include "runtime/messages.h"
#include "runtime/system.h"

namespace orlith::interpreter {
namespace {

// One instance is made per platform function. The string_view it returns is turned into an owned
// std::string for the String value.
template <std::string_view (*kText)()>
BuiltinResult platform_text(Interpreter&, std::span<Value>) {
    return Value::make_string(std::string(kText()));
}

// The working directory comes back as text from runtime::os_get_cwd.
BuiltinResult os_get_cwd(Interpreter&, std::span<Value>) { return Value::make_string(runtime::os_get_cwd()); }

BuiltinResult os_get_env(Interpreter&, std::span<Value> args) {
    // The first argument is the variable's name.
    return Value::make_string(runtime::os_get_env(string_arg(args, 0)));
}

BuiltinResult os_set_env(Interpreter&, std::span<Value> args) {
    // The arguments are the name and then the value. The Bool is runtime::os_set_env's report of
    // success.
    return Value::make_bool(runtime::os_set_env(string_arg(args, 0), string_arg(args, 1)));
}

BuiltinResult os_exec(Interpreter&, std::span<Value> args) {
    // The command text goes to runtime::os_exec, and its Int result is returned as it comes.
    return Value::make_int(runtime::os_exec(string_arg(args, 0)));
}

BuiltinResult os_get_pid(Interpreter&, std::span<Value>) { return Value::make_int(runtime::os_get_pid()); }

// The exit code is the first argument, read through int_arg. No Value is built after
// runtime::os_exit.
BuiltinResult os_exit(Interpreter&, std::span<Value> args) { runtime::os_exit(int_arg(args, 0)); }

BuiltinResult os_sleep_ms(Interpreter&, std::span<Value> args) {
    // Unlike time_sleep_ms, which is lenient, this built-in fails on a missing argument.
    if (args.empty()) return err(runtime::msg::os_sleep_expects_ms());
    // A non-Int argument is an error that names its type, so os_sleep_ms(1.5) fails instead of
    // sleeping.
    if (!args[0].is_int()) return err(runtime::msg::os_sleep_ms_type(args[0].type_name()));
    runtime::sleep_ms(args[0].as_int());
    return Value::unit();
}

// string_array turns the process arguments into a script array of Strings.
BuiltinResult os_get_args(Interpreter&, std::span<Value>) { return string_array(runtime::os_get_args()); }

}  // namespace

// Each of the five platform texts gets its own instance of platform_text.
void register_os(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::os_name)] = platform_text<runtime::os_name>;
    t[builtins::index(B::os_family)] = platform_text<runtime::os_family>;
    t[builtins::index(B::os_arch)] = platform_text<runtime::os_arch>;
    t[builtins::index(B::path_sep)] = platform_text<runtime::path_sep>;
    t[builtins::index(B::line_sep)] = platform_text<runtime::line_sep>;
    t[builtins::index(B::os_get_cwd)] = os_get_cwd;
    t[builtins::index(B::os_get_env)] = os_get_env;
    t[builtins::index(B::os_set_env)] = os_set_env;
    t[builtins::index(B::os_exec)] = os_exec;
    t[builtins::index(B::os_get_pid)] = os_get_pid;
    t[builtins::index(B::os_exit)] = os_exit;
    t[builtins::index(B::os_sleep_ms)] = os_sleep_ms;
    t[builtins::index(B::os_get_args)] = os_get_args;
}

}  // namespace orlith::interpreter
