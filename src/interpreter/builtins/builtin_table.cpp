/*
 * Builds the handler table once, on the first call, inside a function-local static set by an
 * immediately invoked lambda; C++ runs that setup only once even when threads call in together.
 * The table starts with every entry null. Each `fill` then writes the handlers of one family's
 * list. A later list that names an id already filled replaces the earlier handler, so the order of
 * the calls decides which handler wins. The thread family is set directly by `register_threads`
 * rather than from a list.
 */
#include "interpreter/builtins/builtin_table.h"

#include "interpreter/builtins/engine.h"
#include "runtime/assertion_builtins.h"
#include "runtime/clock_builtins.h"
#include "runtime/collection_builtins.h"
#include "runtime/console_builtins.h"
#include "runtime/device_builtins.h"
#include "runtime/file_builtins.h"
#include "runtime/gui_builtins.h"
#include "runtime/json_builtins.h"
#include "runtime/net_builtins.h"
#include "runtime/number_builtins.h"
#include "runtime/system_builtins.h"
#include "runtime/text_builtins.h"

namespace orlith::interpreter {

const BuiltinTable& builtin_table() {
    static const BuiltinTable table = [] {
        using E = InterpreterEngine;
        BuiltinTable t{};
        fill(t, runtime::console_builtins::list<E>());
        fill(t, runtime::assertion_builtins::list<E>());
        fill(t, runtime::collection_builtins::list<E>());
        fill(t, runtime::text_builtins::list<E>());
        fill(t, runtime::number_builtins::list<E>());
        fill(t, runtime::clock_builtins::list<E>());
        fill(t, runtime::file_builtins::list<E>());
        fill(t, runtime::system_builtins::list<E>());
        fill(t, runtime::json_builtins::list<E>());
        register_threads(t);
        fill(t, runtime::device_builtins::list<E>());
        fill(t, runtime::net_builtins::list<E>());
        fill(t, runtime::gui_list<E>());
        fill(t, runtime::ui_list<E>());
        return t;
    }();
    return table;
}

}  // namespace orlith::interpreter
