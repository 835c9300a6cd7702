// The C code generator: one checked Program becomes the text of one C
// translation unit that carries its whole runtime (see runtime_text.h).
//
// The generator owns a TypeChecker of its own, filled from the program and
// kept in step with the scopes of the code being written, and asks it for the
// static type of every expression whose C form depends on it.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ast/ast.h"
#include "native/chain_types.h"
#include "native/control_flow.h"
#include "native/global_changes.h"
#include "native/invented_names.h"
#include "native/missing_keys.h"
#include "native/type_map.h"
#include "native/unshared_text.h"
#include "native/variable_names.h"
#include "semantics/type_checker.h"

namespace orlith::native {

// Native code holds a value of type Any (what map_get, map_keys and
// map_values give) as an Int or a Bool, and the map's static type tells
// which. The type native code gives `e`, whose type the checker found as
// `checked`: a value of type Any, or List[Any], that holds Bools is a Bool,
// or a List[Bool]; every other value keeps the checker's type (an Any
// holding Ints stays Any, which native code holds as an Int).
std::optional<Type> native_type(const Expr& e, const TypeChecker& checker, std::optional<Type> checked);

// The type a `let` gives its variable in the checker's current scopes: the
// annotation's when it resolves, else the value's native type, else Int.
Type let_type(const LetStmt& let, const TypeChecker& checker);

// The type of a `for` loop's variable over `iterable` in the checker's
// current scopes: a String's characters, the elements of a list (of its
// native type), else Int.
Type loop_variable_type(const TypeChecker& checker, const Expr& iterable);

// The C names of a function's parameters: "ol_var_{name}", and for a name
// the list has already, "ol_p{position}_{name}".
std::vector<std::string> parameter_names(const FunctionDecl& function);

// Whether the C form of a chain link names a place (can be assigned or have
// its address taken) rather than being a value.
bool names_place(const Expr& link);

class NativeCompiler {
public:
    NativeCompiler() = default;

    // Writes bare-metal C (no operating system) instead of hosted C.
    bool freestanding = false;
    // Functions not written: the native check's answer (those the program
    // never runs that C cannot take, and their users).
    FunctionNames left_out;

    // Emits the whole unit and hands its text over; one generator, one unit.
    std::string compile_program(const Program& program);

    // Append to the unit at the current indentation.
    void emit_stmt(const Stmt& statement);
    void emit_expr(const Expr& expression);
    void emit_show_call(const std::vector<Expr>& arguments);

private:
    // The static type of an expression, or nothing when the checker fails on it.
    std::optional<Type> type_of(const Expr& expression) const;
    Type type_or_int(const Expr& expression) const;
    bool hosted() const { return !freestanding; }

    void write_indent();
    void line(std::string_view text);  // indentation, text, line break
    // A block in a scope of its own, as the checker has it.
    void emit_block(const Block& block);

    // Scopes, in the checker and for the C names alike.
    void open_scope();
    void close_scope();
    // Defines a local in the innermost scope; its C name.
    const std::string& declare(const std::string& name, Type type);

    // Declared-type rule for results, parameters and globals.
    std::string declared_type(const std::optional<TypeAnnotation>& annotation) const;
    std::string parameter_list(const FunctionDecl& function, bool with_volatile) const;

    // Struct names that would meet the runtime's own get the clash prefix.
    void rename_clashing_structs(const Program& program);
    void emit_structs(const Program& program);
    void emit_gui_block();
    void emit_externs();
    void emit_prototypes(const Program& program);
    void emit_thread_trampoline(const Program& program);
    void emit_function(const FunctionDecl& function);
    // Whether the unit has the function (see left_out).
    bool writes(const FunctionDecl& function) const;
    void emit_entry_point(const std::vector<const Stmt*>& top_level);

    void emit_let(const LetStmt& let);
    void emit_index_assign(const IndexAssignStmt& assign);
    void emit_for(const ForStmt& loop);
    const CallExpr* counted_range(const Expr& iterable) const;
    void emit_try(const TryStmt& statement);
    void emit_return(const ReturnStmt& statement);
    void emit_loop_exit(std::string_view keyword);
    void emit_throw(const ThrowStmt& statement);

    void emit_literal(const Literal& literal);
    void emit_unary(const UnaryExpr& unary);
    // Every expression but a chain link written as a link.
    void emit_operand(const Expr& expression);
    // A chain of kLongChain links or more (see emit_expr).
    void emit_long_chain(const Expr& top);
    bool is_long_chain(const Expr& top) const;
    void emit_binary(const BinaryExpr& binary);
    void emit_compared_read(const BinaryExpr& binary, const Expr& compared, const TypeOf& types);
    void emit_call(const CallExpr& call);
    void emit_method_call(const MemberExpr& member, const std::vector<Expr>& arguments);
    void emit_index(const IndexExpr& index);
    void emit_list(const ListExpr& list);
    void emit_map(const MapExpr& map);
    void emit_tuple(const TupleExpr& tuple);
    // A value entering a 64-bit list or map slot.
    void emit_slot(const Expr& value, bool list_slot);
    void emit_int_cast(const Expr& value);
    void emit_arguments(const std::vector<Expr>& arguments, bool leading_comma);

    // Evaluation order (see emit.cpp). An operand of one node, in the order
    // the machine evaluates them; a place is written as a place, never held.
    struct Operand {
        const Expr* expr;
        bool place = false;
    };
    // Writes a node through `write`, first computing into temporaries, in
    // order, the operands that a later operand's effect must not overtake.
    void emit_in_order(const std::vector<Operand>& operands, const std::function<void()>& write);
    void emit_call_in_order(const CallExpr& call);
    // Whether an expression holds a call that may have an effect.
    bool has_effect(const Expr& expression);
    // Whether an expression may fail in hosted code (an index, an Int
    // division or remainder, a call): of two such operands the machine
    // reports the first one's failure.
    bool may_fail(const Expr& expression);
    // Both answers at once, bit 1 an effect, bit 2 a failure, computed
    // bottom up and kept.
    std::uint8_t events(const Expr& expression);
    bool call_has_effect(const CallExpr& call) const;
    // Whether no call can change the value an operand reads (a literal, a
    // local, a value already held).
    bool stable(const Expr& expression) const;
    // Whether an operand is a map or struct read through a plain path: it is
    // read where the node uses it, as the machine's shared value would show
    // changes made meanwhile, unless the `later` operands only reassign it.
    bool read_late(const Expr& expression, const std::vector<const Expr*>& later) const;
    bool is_held(const Expr& expression) const;
    std::string hold_name() { return invented_.make("held"); }

    // Printing: the printer call for a value of type `t` (opening text, and
    // the text after the value), and the printers of the structs printed.
    std::pair<std::string, std::string> printer_for(const Type& t);
    void emit_struct_printers();

    // The frame count a call of a program function passes on (see
    // ol_check_frames in the runtime); none in bare-metal code.
    const char* frames_argument() const { return hosted() ? "ol_frames + 1" : nullptr; }

    // Name of the try frame opened at nesting depth `depth` of the current function.
    const std::string& frame_name(std::size_t depth) const { return try_frames_.at(depth); }

    std::string output_;
    TypeChecker checker_;
    std::map<std::string, ExternFunctionDecl, std::less<>> externs_;
    std::size_t indent_ = 0;
    // Every C name the unit invents for a value of its own comes from here
    // (the rule is in invented_names.h).
    InventedNames invented_;

    // Try frames open around the statement being written (in this function),
    // and for each enclosing loop how many were open, and how many blocks
    // had texts to give back, when it began (what `break` and `continue`
    // leave).
    struct LoopStart {
        std::size_t try_depth;
        std::size_t block_depth;
    };
    std::size_t try_depth_ = 0;
    std::vector<LoopStart> loop_starts_;
    std::vector<std::string> try_frames_;  // their names, outermost first
    bool entry_main_ = false;          // the program has a function "main"
    bool entry_main_returns_ = false;  // ... with a result annotation
    bool entry_kernel_main_ = false;   // the program has a function "kernel_main"
    std::string result_type_;                 // C result type of the function being written
    std::set<std::string, std::less<>> volatile_names_;  // locals a try body assigns
    RenamedStructs renamed_structs_;
    std::set<std::string, std::less<>> program_functions_;  // the program's own functions, by name

    // While a long chain is written, the operand of the link being written
    // is the C variable `held_text_` that holds its value.
    const Expr* held_operand_ = nullptr;
    std::string held_text_;
    // The sums whose text is appended to again: the left side of another
    // `+`, and the value of `s = s + ...`. Their texts are built in blocks
    // with room to grow; any other sum is a copy of just its length.
    std::unordered_set<const BinaryExpr*> growing_sums_;
    void mark_growing_sums(const BinaryExpr& sum);
    // The `let`s of a text sum that the rest of their block keeps nowhere
    // (see UnsharedText): the sum is made in a block of its own, given back
    // as the block ends (ol_str_drop). One list of C statements per open block.
    std::unordered_set<const BinaryExpr*> fresh_sums_;
    // The links below a fresh sum that tops a chain (`a + b + c`): each is
    // seen by the link above it alone, so the chain is built in one block of
    // its own (ol_str_chain_first, then ol_str_chain_next).
    std::unordered_set<const BinaryExpr*> fresh_links_;
    // Makes `sum` (see fresh_sum) a text of its own, marking its links first.
    void mark_fresh(const BinaryExpr* sum);
    void mark_links(const BinaryExpr& top);
    std::unordered_set<const LetStmt*> dropped_lets_;
    std::vector<std::vector<std::string>> block_drops_;
    std::map<std::string, const FunctionDecl*, std::less<>> function_decls_;
    UnsharedText unshared_{ProgramNames{
        [this](std::string_view name) {
            return !externs_.contains(name) && !program_functions_.contains(name);
        },
        [this](std::string_view name) -> const FunctionDecl* {
            auto found = function_decls_.find(name);
            return found == function_decls_.end() ? nullptr : found->second;
        },
        [this](std::string_view m) { return method_names_.contains(m); }}};
    bool drops_text(const LetStmt& let, const std::vector<Stmt>& block, std::size_t rest);
    // The text sum `value` is (one link, or the top of a short chain whose
    // links all join texts), which can be made as a text of its own.
    const BinaryExpr* fresh_sum(const Expr& value) const;
    // Whether output_ from `value_at` on, the C text of `value`, is a text
    // made as one of its own: a fresh sum, or a copying built-in's call.
    bool emitted_fresh(std::size_t value_at, const Expr& value) const;
    // Whether `value` calls a built-in whose text is a copy of its own
    // (kCopyingBuiltins), and those calls written as that built-in's C.
    bool fresh_call(const Expr& value) const;
    std::unordered_set<const CallExpr*> fresh_calls_;
    // The sums written as texts of their own (the last link of a fresh
    // chain, or a fresh sum), each with where in output_ it was written
    // last: the value of an expression whose operands are held first (the
    // links held before a call operand runs, `({ ...; ol_str_chain_next(...); })`).
    std::unordered_map<const BinaryExpr*, std::size_t> fresh_written_;
    // A text of its own: a fresh sum or a copying built-in's call.
    bool fresh_value(const Expr& value) const { return fresh_sum(value) != nullptr || fresh_call(value); }
    // A `let` of a text that later assignments give other texts, none of
    // which anything else keeps (see UnsharedText::refilled_unshared): a C
    // flag beside it says whether it holds a text of its own (a fresh sum,
    // or one a `let` handed over), which an assignment gives back as it
    // puts the next in place, and the block gives back as it ends.
    struct RefillOf {
        const LetStmt* owner;
        const LetStmt* handed;  // the `let` whose text the assignment hands over, or null
        // For a global given a parameter that calls hand a text of their
        // own (see handed_flags_): the function's C flag that says so.
        std::string handed_flag;
    };
    // Functions that hand a parameter to a refilled global (`last = s`,
    // UnsharedText::handed_parameter), each with a C flag of its own that
    // says whether this call was handed a text of the caller's own: read
    // from ol__handing as the function starts, which is set just before
    // the calls that hand one over (handing_calls_, with the `let` whose
    // text they hand) and cleared by that start, so that no other call
    // takes it for its own.
    std::unordered_map<const FunctionDecl*, std::string> handed_flags_;
    std::unordered_map<const CallExpr*, const LetStmt*> handing_calls_;
    std::unordered_set<const LetStmt*> owners_;
    // Top-level `let`s of texts refilled as a local is, by the functions
    // (UnsharedText::global_refilled): the C global flag beside each.
    std::unordered_map<const LetStmt*, std::string> global_flags_;
    void find_refilled_globals(const Program& program, const std::vector<const Stmt*>& top_level);
    std::unordered_map<const AssignStmt*, RefillOf> refills_;
    std::unordered_set<const LetStmt*> handed_lets_;
    std::unordered_set<const LetStmt*> fresh_lets_;  // those of handed_lets_ made as texts of their own
    std::unordered_map<const LetStmt*, std::string> owner_flags_;
    bool owns_texts(const LetStmt& let, const std::vector<Stmt>& block, std::size_t rest);
    void emit_refill(const AssignStmt& assign, const RefillOf& refill, const std::string& flag);
    // A local struct whose text fields, or a local list of texts whose
    // slots, hold texts of its own (see UnsharedText::holder_unshared): a C
    // flag per text field, or a C array of marks per slot, says whether the
    // part holds a text of its own (a fresh sum, or one a `let` handed
    // over), which a rebuild of the struct or a store into the slot gives
    // back as it puts the next in place, and the block gives back as it ends.
    struct PartsOf {
        const LetStmt* owner;
        std::vector<const LetStmt*> handed;  // per constructor argument, or the stored value's
    };
    std::unordered_map<const LetStmt*, PartsOf> holders_;  // each holder's `let`, as the owner of its own parts
    std::unordered_map<const AssignStmt*, PartsOf> rebuilds_;
    std::unordered_map<const IndexAssignStmt*, PartsOf> stores_;
    // The rebuild or store `statement` is, or null.
    const PartsOf* part_fill(const Stmt& statement) const;
    // Per holder, its flags (per text part of the struct) or its marks (one name).
    std::unordered_map<const LetStmt*, std::vector<std::string>> part_owners_;
    // While a holder's constructor call is written, the calls that build its
    // text parts (its own, and those of the structs followed part by part),
    // and whether each of their arguments was written as a text of its own.
    std::unordered_set<const CallExpr*> constructor_calls_;
    std::unordered_map<const Expr*, bool> constructor_fresh_;
    bool holds_own_texts(const LetStmt& let, const std::vector<Stmt>& block, std::size_t rest);
    // The struct a holder's `let` builds, or null for a list.
    const StructDecl* holder_struct(const LetStmt& let) const;
    // A holder struct's text parts: the fields from its own to a text field,
    // through the fields whose structs are followed part by part (those of
    // a struct the program declares with text parts, whose name no
    // function or extern takes, at most a few deep).
    using TextPart = std::vector<const StructField*>;
    std::vector<TextPart> text_parts(const StructDecl& decl, std::size_t depth = 0) const;
    const StructDecl* followed_struct(const StructField& field, std::size_t depth) const;
    // The values a call of `decl`'s constructor puts in its text parts, in
    // their order (null for those of a followed struct not built by its
    // constructor right there), and the constructor calls that build them.
    // `build` may also call a builder of the struct (see built_by): then a
    // part holds the call's argument where the builder puts a parameter.
    std::vector<const Expr*> text_values(const StructDecl& decl, const CallExpr& build,
                                         std::vector<const CallExpr*>* calls = nullptr, std::size_t depth = 0) const;
    // When `call` calls a program function whose body is only
    // `return S(...)`, S `decl`'s constructor, and that names each of its
    // parameters at most once: that constructor call, else null. The
    // struct's parts then hold what the constructor is given, the texts
    // passed as its parameters among them (`holder = wrap(d, i)`).
    const CallExpr* built_by(const StructDecl& decl, const CallExpr& call) const;
    // The `+` sums of the text parts a statement fills (made as texts of their own).
    std::vector<const Expr*> filled_texts(const Stmt& statement, const LetStmt& owner) const;
    // Writes a holder's constructor call: which text parts were written as
    // texts of their own (all false for a list's holder).
    std::vector<bool> emit_constructor(const Expr& value, const StructDecl* decl);
    void emit_rebuild(const AssignStmt& assign, const PartsOf& fill, const std::vector<std::string>& flags);
    void emit_store(const IndexAssignStmt& store, const PartsOf& fill, const std::string& marks);
    // Text sums inside a statement that keeps none of them (a call's argument
    // measured, cut, printed): each made in a block of its own, held in a C
    // variable of the statement (by name here) and given back after it.
    std::unordered_map<const BinaryExpr*, std::string> dropped_sums_;
    std::vector<const BinaryExpr*> unnamed_sums(const Stmt& statement);
    // A block's statements, then the drops of its measured texts.
    void emit_statements(const Block& block);
    ChainTypes chain_types_;

    // Operands held in temporaries while the node using them is written.
    std::vector<std::pair<const Expr*, std::string>> held_;
    std::unordered_map<const Expr*, std::uint8_t> effects_;
    std::set<std::string, std::less<>> globals_;  // names the top-level `let`s bind
    VariableNames names_;
    // Per top-level `let`: the C global it sets and the type it gives its
    // name from there on (see compile_program).
    struct GlobalLet {
        std::string c_name;
        Type type;
    };
    std::unordered_map<const LetStmt*, GlobalLet> global_lets_;
    std::set<std::string, std::less<>> method_names_;  // what a method call may name among the program's functions
    std::optional<GlobalChanges> global_changes_;      // what calls of the program's functions change of its globals
    // Structs whose printer the unit needs, and where the printers go.
    std::set<std::string, std::less<>> printed_structs_;
    std::map<std::string, const StructDecl*, std::less<>> struct_decls_;
    std::size_t printers_at_ = 0;
};

}  // namespace orlith::native
