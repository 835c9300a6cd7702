// Call rules of the checker: built-ins with rules of their own, method calls
// on strings, lists, maps and structs, and calls of function-typed values.
#include <utility>

#include "builtins/builtins.h"
#include "semantics/expr_checker.h"
#include "semantics/message.h"

namespace orlith {

using semantics::message;
using semantics::type_error;
using K = Type::Kind;

namespace {

// Keeps the expected type first; the assert_eq rule below tries both orders, so the order can
// change the answer.
bool compatible(const Type& expected, const Type& actual) {
    return TypeChecker::types_compatible(expected, actual);
}

}  // namespace

// Works in three steps: the built-ins with rules of their own, then a built-in's signature looked
// up by its name, and only then the callee checked as an ordinary expression. special_call gives
// nullopt for any name it has no case for, which lets the later steps run.
TypeResult<Type> TypeChecker::ExprChecker::named_call(const Expr& expr, const CallExpr& call,
                                                      unsigned depth) const {
    if (auto special = special_call(expr, call, depth)) return std::move(*special);
    // Every engine calls the built-in by its name, whatever variable has that
    // name, so the call is checked against the built-in's own signature.
    if (const auto* id = call.callee->as<IdentifierExpr>(); id && builtins::called_by_name(id->name)) {
        // Past the call rules every such name has its row, or an extern's signature.
        if (const FunctionSignature* builtin = c_.function(id->name)) {
            // The identifier itself is never checked on this path, so a local variable that
            // shadows a built-in name does not change the result; when no signature is found, the
            // code falls through to checking the callee as an expression.
            return call_function_type(expr, call, builtin->function_type(), depth);
        }
    }
    // An error inside the callee expression is returned as it is, before any argument is looked
    // at.
    auto callee_type = check(*call.callee, depth);
    if (!callee_type) return callee_type;
    return call_function_type(expr, call, callee_type.value(), depth);
}

TypeResult<Type> TypeChecker::ExprChecker::call(const Expr& expr, const CallExpr& call, const Type& operand,
                                                unsigned depth) const {
    const Expr& callee = *call.callee;
    // Method lookup comes before field lookup, so a member that could resolve to a method is never
    // read as a field value here.
    if (const auto* mem = callee.as<MemberExpr>()) {
        // `operand` is the receiver.
        if (auto method = method_call(expr, call, operand, mem->field, depth)) return std::move(*method);
        // Not a method of the object: read the member as a value and call that.
        auto member_type = member_of(operand, mem->field, callee.span);
        // An unknown member reports member_of's own error rather than a call error.
        if (!member_type) return member_type;
        return call_function_type(expr, call, member_type.value(), depth);
    }
    return call_function_type(expr, call, operand, depth);
}

TypeResult<Type> TypeChecker::ExprChecker::call_function_type(const Expr& expr, const CallExpr& call,
                                                              const Type& callee, unsigned depth) const {
    if (!callee.is(K::Function)) {
        return type_error(expr.span, message("Cannot call non-function of type '", callee, "'"));
    }
    // The count is compared before any argument is checked, so a call with the wrong count reports
    // no type errors from its arguments.
    if (call.args.size() != callee.params().size()) {
        return type_error(expr.span, message("Function expects ", callee.params().size(), " arguments, but ",
                                             call.args.size(), " were provided"));
    }
    // The error is rewrapped because check_arguments gives a void result, not a Type.
    if (auto r = check_arguments(call, callee.params(), depth); !r) return err(std::move(r).error());
    return callee.result();
}

Result<void, TypeError> TypeChecker::ExprChecker::check_arguments(const CallExpr& call,
                                                                  std::span<const Type> params,
                                                                  unsigned depth) const {
    // Arguments are checked left to right and the first failure ends the loop, so later arguments
    // are not checked at all; arguments past the end of params are skipped.
    for (std::size_t i = 0; i < call.args.size() && i < params.size(); ++i) {
        auto type = check(call.args[i], depth);
        if (!type) return err(std::move(type).error());
        if (!compatible(params[i], type.value())) {
            // Positions in the message count from 1, so the third argument reads as argument 3.
            return type_error(call.args[i].span, message("Type mismatch in argument ", i + 1, ": expected ",
                                                         params[i], ", found ", type.value()));
        }
    }
    return Ok{};
}

// ---------------------------------------------------------------- built-ins with their own rules

std::optional<TypeResult<Type>> TypeChecker::ExprChecker::special_call(const Expr& expr, const CallExpr& call,
                                                                       unsigned depth) const {
    // Only a plain identifier can name these built-ins; a member access or any other callee gives
    // nullopt at once.
    const auto* id = call.callee->as<IdentifierExpr>();
    if (id == nullptr) return std::nullopt;
    auto builtin = builtins::lookup(id->name);
    if (!builtin) return std::nullopt;

    const std::string& name = id->name;
    const std::size_t count = call.args.size();
    auto arg = [&](std::size_t i) { return check(call.args[i], depth); };
    auto at_call = [&](std::string text) -> TypeResult<Type> {
        return type_error(expr.span, std::move(text));
    };
    auto at_arg = [&](std::size_t i, std::string text) -> TypeResult<Type> {
        return type_error(call.args[i].span, std::move(text));
    };
    // Checks argument i and requires it to fit `expected`, else `complaint` + its type.
    auto require = [&](std::size_t i, const Type& expected, std::string_view complaint) -> TypeResult<Type> {
        auto type = arg(i);
        // A failed check of the argument is returned untouched; only a type that checks but does
        // not fit becomes the complaint with the found type appended, for example "'range'
        // arguments must be Int, found Float".
        if (type && !compatible(expected, type.value())) return at_arg(i, message(complaint, type.value()));
        return type;
    };

    switch (*builtin) {
        case BuiltinId::print:
        case BuiltinId::show:
            // print and show take any number of arguments of any type, including none; each
            // argument is still checked so errors inside it surface.
            for (std::size_t i = 0; i < count; ++i) {
                if (auto type = arg(i); !type) return type;
            }
            return Type::Unit();

        case BuiltinId::len: {
            if (count != 1)
                return at_call(message("'len' expects 1 argument, but ", count, " were provided"));
            auto type = arg(0);
            if (!type) return type;
            const Type& t = type.value();
            if (!t.is(K::String) && !t.is(K::List) && !t.is(K::Map) && !t.is(K::Tuple)) {
                return at_arg(0, message("'len' requires List, String, Map, or Tuple, found ", t));
            }
            return Type::Int();
        }

        case BuiltinId::range:
            if (count < 1 || count > 3) {
                return at_call(message("'range' expects 1 to 3 arguments, but ", count, " were provided"));
            }
            // range(5), range(1, 5) and range(1, 10, 2) all pass and give List<Int>.
            for (std::size_t i = 0; i < count; ++i) {
                if (auto type = require(i, Type::Int(), "'range' arguments must be Int, found "); !type)
                    return type;
            }
            return Type::List(Type::Int());

        case BuiltinId::input:
        case BuiltinId::enter:
            if (count > 1) {
                return at_call(message("'", name, "' expects at most 1 argument (optional prompt), but ",
                                       count, " were provided"));
            }
            // The prompt is optional: input() with no argument is accepted and still gives String.
            if (count == 1) {
                if (auto type =
                        require(0, Type::String(), message("'", name, "' prompt must be String, found "));
                    !type) {
                    return type;
                }
            }
            return Type::String();

        case BuiltinId::panic:
            if (count != 1) {
                return at_call(
                    message("'panic' expects 1 argument (message), but ", count, " were provided"));
            }
            if (auto type = require(0, Type::String(), "'panic' message must be String, found "); !type)
                return type;
            return Type::Unit();

        case BuiltinId::assert:
            if (count < 1 || count > 2) {
                return at_call(message("'assert' expects 1 or 2 arguments (condition [, message]), but ",
                                       count, " were provided"));
            }
            if (auto type = require(0, Type::Bool(), "'assert' condition must be Bool, found "); !type)
                return type;
            if (count == 2) {
                if (auto type = require(1, Type::String(), "'assert' message must be String, found ");
                    !type) {
                    return type;
                }
            }
            return Type::Unit();

        case BuiltinId::assert_eq:
        case BuiltinId::assert_ne: {
            if (count < 2 || count > 3) {
                return at_call(message("'", name,
                                       "' expects 2 or 3 arguments (actual, expected [, message]), but ",
                                       count, " were provided"));
            }
            auto first = arg(0);
            if (!first) return first;
            auto second = arg(1);
            if (!second) return second;
            // Compatibility is tried in both directions, so which argument is the actual and which
            // the expected does not decide the outcome.
            if (!compatible(first.value(), second.value()) && !compatible(second.value(), first.value())) {
                return at_call(message("'", name, "' arguments must be of compatible types, found ",
                                       first.value(), " and ", second.value()));
            }
            if (count == 3) {
                if (auto type =
                        require(2, Type::String(), message("'", name, "' message must be String, found "));
                    !type) {
                    return type;
                }
            }
            return Type::Unit();
        }

        // The list's element type is the type of the default value, so array_new(3, "") gives
        // List<String>; the length's value is not looked at, only its type.
        case BuiltinId::array_new: {
            if (count != 2) {
                return at_call(
                    message("'array_new' expects 2 arguments (length, default_value), got ", count));
            }
            if (auto type = require(0, Type::Int(), "'array_new' length must be Int, found "); !type)
                return type;
            auto element = arg(1);
            if (!element) return element;
            return Type::List(std::move(element).value());
        }

        case BuiltinId::push:
        case BuiltinId::array_push: {
            // The count message names the expected arguments but not the count found.
            if (count != 2) return at_call(message("'", name, "' expects 2 arguments (array, element)"));
            // Both arguments are checked before the List test, so an error inside the element
            // expression is reported ahead of a first argument that is not a List.
            auto array = arg(0);
            if (!array) return array;
            auto element = arg(1);
            if (!element) return element;
            if (!array.value().is(K::List)) {
                return at_arg(0,
                              message("'", name, "' requires List as first argument, found ", array.value()));
            }
            // element() is read only after the List test above has passed.
            const Type& element_type = array.value().element();
            if (!compatible(element_type, element.value())) {
                return at_arg(1, message("Cannot push ", element.value(), " into array of ", element_type));
            }
            return Type::Unit();
        }

        case BuiltinId::thread_spawn:
            if (count < 1 || count > 2) {
                return at_call(
                    message("'thread_spawn' expects 1 or 2 arguments (function_name [, arg]), but ", count,
                            " were provided"));
            }
            // The function name is checked only as a String; whether a function of that name
            // exists is not checked here.
            if (auto type = require(0, Type::String(), "'thread_spawn' function_name must be String, found ");
                !type) {
                return type;
            }
            if (count == 2) {
                if (auto type = require(1, Type::Int(), "'thread_spawn' argument must be Int, found ");
                    !type) {
                    return type;
                }
            }
            return Type::Int();

        // Built-ins with no case here, which includes every built-in known only from its table
        // row, give nullopt so that named_call moves on to the table.
        default:
            return std::nullopt;
    }
}

// ---------------------------------------------------------------- method calls

std::optional<std::string> TypeChecker::struct_method_target(const Type& object,
                                                             std::string_view method) const {
    // Only struct receivers have struct methods; any other kind gives nullopt.
    if (!object.is(K::Struct)) return std::nullopt;
    // The struct itself need not be declared for this lookup.
    std::string qualified = object.struct_name() + "_";
    qualified += method;
    // Two names are tried in order, Name_method first and then the bare method name, and a
    // candidate counts only if its first parameter accepts the object; for a struct Point and
    // method move, Point_move wins over move when both fit.
    for (std::string_view candidate : {std::string_view(qualified), method}) {
        const FunctionSignature* sig = function(candidate);
        // A function with no parameters is never taken, since the object must fill parameter 0.
        if (sig != nullptr && !sig->params.empty() && compatible(sig->params[0], object)) {
            return std::string(candidate);
        }
    }
    return std::nullopt;
}

namespace {

// The argument list a built-in method names in its count message.
std::string_view count_hint(const Type& object, std::string_view method) {
    // Every map method that can reach this hint takes a single key, hence " (key)"; the final
    // String hint covers the remaining one-parameter string methods such as index_of and contains.
    if (object.is(K::Map)) return " (key)";
    if (method == "split") return " (delimiter: String)";
    if (method == "replace") return " (from: String, to: String)";
    if (method == "substring") return " (start: Int, end: Int)";
    return " (String)";
}

}  // namespace

std::optional<TypeResult<Type>> TypeChecker::ExprChecker::method_call(const Expr& expr, const CallExpr& call,
                                                                      const Type& object,
                                                                      const std::string& method,
                                                                      unsigned depth) const {
    // Struct receivers never fall back to the built-in methods: their result, nullopt included,
    // comes only from struct_method_call.
    if (object.is(K::Struct)) return struct_method_call(expr, call, object, method, depth);
    auto fn = semantics::builtin_method_type(object, method);
    // nullopt here means the method is unknown for this kind of object, which lets call read it as
    // a member instead.
    if (!fn) return std::nullopt;

    const auto params = fn->params();
    const std::size_t count = call.args.size();
    if (count != params.size()) {
        // A method with no parameters, such as len, called with one argument reports "'len'
        // expects 0 arguments, got 1".
        if (params.empty())
            return type_error(expr.span, message("'", method, "' expects 0 arguments, got ", count));
        std::string_view plural = params.size() == 1 ? "argument" : "arguments";
        return type_error(expr.span, message("'", method, "' expects ", params.size(), " ", plural,
                                             count_hint(object, method), ", got ", count));
    }

    // Among the built-in methods only replace and substring take two parameters, so the message
    // says Strings for replace and Ints for the other.
    if (params.size() == 2) {
        // replace and substring check both arguments, then complain about the pair.
        auto first = check(call.args[0], depth);
        if (!first) return first;
        auto second = check(call.args[1], depth);
        if (!second) return second;
        if (!compatible(params[0], first.value()) || !compatible(params[1], second.value())) {
            std::string_view what = method == "replace" ? "Strings" : "Ints";
            return type_error(expr.span, message("'", method, "' arguments must be ", what));
        }
    } else if (params.size() == 1) {
        auto type = check(call.args[0], depth);
        if (!type) return type;
        if (!compatible(params[0], type.value())) {
            // The wording depends on the receiver and the method: maps report a key mismatch with
            // the expected key type, split speaks of its delimiter, and every other one-parameter
            // method says its argument must be String.
            std::string text;
            if (object.is(K::Map)) {
                text = message("'", method, "' key mismatch: expected ", params[0], ", got ", type.value());
            } else if (method == "split") {
                text = message("'split' delimiter must be String, got ", type.value());
            } else {
                text = message("'", method, "' argument must be String, got ", type.value());
            }
            return type_error(call.args[0].span, std::move(text));
        }
    }
    return fn->result();
}

std::optional<TypeResult<Type>> TypeChecker::ExprChecker::struct_method_call(const Expr& expr,
                                                                             const CallExpr& call,
                                                                             const Type& object,
                                                                             const std::string& method,
                                                                             unsigned depth) const {
    auto target = c_.struct_method_target(object, method);
    if (!target) return std::nullopt;
    const FunctionSignature* fn = c_.function(*target);

    // struct_method_target only returns names whose signature has at least one parameter, so this
    // subtraction cannot wrap; Point_move(p, dx, dy) called as p.move(1, 2) expects 2.
    const std::size_t expected = fn->params.size() - 1;
    if (call.args.size() != expected) {
        return type_error(expr.span, message("Method '", method, "' expects ", expected, " arguments, but ",
                                             call.args.size(), " were provided"));
    }
    // The object fills the first parameter; argument n meets parameter n + 1.
    if (auto r = check_arguments(call, std::span<const Type>(fn->params).subspan(1), depth); !r) {
        return err(std::move(r).error());
    }
    // The result is the declared return type of the matched function, whichever of the two
    // candidate names matched.
    return fn->return_type;
}

}  // namespace orlith
