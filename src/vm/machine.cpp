// OrlithVM: construction, loading, entry points and the stack helpers. The
// run loop and the instructions are in executor.cpp.
#include "vm/machine.h"

#include <algorithm>
#include <new>
#include <stdexcept>

#include "vm/prepared_program.h"

namespace orlith {
namespace {

std::string overflow_message() {
    return "Value stack overflow (max depth " + std::to_string(OrlithVM::kMaxStackDepth) + " values)";
}

}  // namespace

OrlithVM::OrlithVM()
    : stack_(std::make_unique<VmValue[]>(kInitialStack)),
      stack_capacity_(kInitialStack),
      locals_(std::make_unique<VmValue[]>(kInitialLocals)),
      locals_capacity_(kInitialLocals) {
    frames_.reserve(kMaxFrames);
}

OrlithVM::~OrlithVM() {
    // Frames point into the prepared program; drop them first.
    reset_run_state();
}

OrlithVM::OrlithVM(OrlithVM&&) noexcept = default;
OrlithVM& OrlithVM::operator=(OrlithVM&&) noexcept = default;

OrlithVM& OrlithVM::with_output_sink(VmOutputSink sink) {
    output_sink_ = std::move(sink);
    return *this;
}

OrlithVM& OrlithVM::with_input_sink(VmInputSink sink) {
    input_sink_ = std::move(sink);
    return *this;
}

OrlithVM& OrlithVM::set_cycle_limit(std::optional<std::uint64_t> limit) {
    cycle_limit_ = limit;
    return *this;
}

const std::vector<Constant>& OrlithVM::constants() const {
    static const std::vector<Constant> kNone;
    return program_ ? program_->constants : kNone;
}

void OrlithVM::truncate_stack(std::size_t len) noexcept {
    if (!stack_) {  // moved from
        sp_ = 0;
        return;
    }
    while (sp_ > len) stack_[--sp_] = VmValue();
}

void OrlithVM::reset_run_state() {
    truncate_stack(0);
    frames_.clear();
    drop_locals_from(0);
    handlers_.clear();
    cycle_count_ = 0;
}

Result<void, VmError> OrlithVM::load(const BytecodeProgram& program) {
    reset_run_state();
    for (GlobalSlot& g : globals_) g.function = nullptr;
    prepared_.reset();
    program_.reset();
    // Decoding takes several times the size of the code: an image too large
    // for memory is an error of the run, not the end of the process.
    try {
        program_ = std::make_shared<const BytecodeProgram>(program);
        prepared_ = std::make_unique<vm::detail::PreparedProgram>(*program_);
        if (!out_of_memory_.is_string()) out_of_memory_ = VmValue::make_string(vm::kOutOfMemory);
    } catch (const std::bad_alloc&) {
        prepared_.reset();
        program_.reset();
        return err(VmError{std::string(vm::kOutOfMemory)});
    } catch (const std::length_error&) {
        prepared_.reset();
        program_.reset();
        return err(VmError{std::string(vm::kOutOfMemory)});
    }
    return Ok{};
}

void OrlithVM::push_frame(const vm::detail::PreparedFunction* fn, std::size_t stack_base) {
    frames_.push_back(CallFrame{fn, 0, stack_base, static_cast<std::uint32_t>(locals_top_), 0});
}

void OrlithVM::pop_frames_to(std::size_t count) {
    if (frames_.size() <= count) return;
    drop_locals_from(frames_[count].locals_base);
    frames_.resize(count);
}

void OrlithVM::reserve_locals(std::size_t count) {
    if (count <= locals_capacity_) return;
    std::size_t capacity = std::max<std::size_t>(locals_capacity_, kInitialLocals);
    while (capacity < count) capacity *= 2;
    auto grown = std::make_unique<VmValue[]>(capacity);
    for (std::size_t i = 0; i < locals_top_; ++i) grown[i] = std::move(locals_[i]);
    locals_ = std::move(grown);
    locals_capacity_ = capacity;
}

void OrlithVM::drop_locals_from(std::size_t base) noexcept {
    if (!locals_) {  // moved from
        locals_top_ = 0;
        return;
    }
    while (locals_top_ > base) locals_[--locals_top_] = VmValue();
}

Result<std::int64_t, VmError> OrlithVM::execute(const BytecodeProgram& program) {
    if (auto loaded = load(program); !loaded) return err(std::move(loaded).error());
    push_frame(&prepared_->script, 0);
    auto result = run_loop();
    if (!result) return err(std::move(result).error());
    const VmValue& v = result.value();
    return v.is_int() ? v.as_int() : std::int64_t{0};
}

Result<VmValue, VmError> OrlithVM::execute_function(const BytecodeProgram& program, std::string_view name,
                                                    std::optional<VmValue> argument) {
    std::size_t index = program.constants.size();
    for (std::size_t i = 0; i < program.constants.size(); ++i) {
        const FunctionProto* f = program.constants[i].as_function();
        if (f != nullptr && f->name == name) {
            index = i;
            break;
        }
    }
    if (index == program.constants.size()) {
        return err(VmError{"Function '" + std::string(name) + "' not found in bytecode program"});
    }
    if (auto loaded = load(program); !loaded) return err(std::move(loaded).error());
    const vm::detail::PreparedFunction* fn = prepared_->function_at(*program_, index);
    push_frame(fn, 0);
    if (fn->arity >= 1) {
        reserve_locals(1);
        locals_[locals_top_++] = argument ? std::move(*argument) : VmValue();
        frames_.back().locals_count = 1;
    }
    return run_loop();
}

Result<VmValue, VmError> OrlithVM::run_loop() {
    if (prepared_) prepared_->ensure_builtins_current(*program_);
    std::string failure;
    bool refused = false;
    // An instruction whose result cannot be allocated (a text, list, map or
    // struct beyond memory) is left by an exception. Caught here, outside the
    // dispatch loop, it fails that instruction as any failure does: the
    // innermost open try catches it and the loop resumes there; with none the
    // run ends with the error instead of ending the process. Each round pops
    // a try, so the loop ends.
    for (;;) {
        try {
            if (refused) {
                refused = false;
                // The instruction's own values were released as the exception
                // left it; what it left on the stack goes as the try unwinds.
                release_stack_from(handlers_.empty() ? 0 : handlers_.back().stack_len);
                failure = vm::kOutOfMemory;
                if (auto caught = enter_try(failure); !caught) return err(std::move(caught).error());
            }
            return cycle_limit_ ? run<true>(failure) : run<false>(failure);
        } catch (const std::bad_alloc&) {
            refused = true;
        } catch (const std::length_error&) {
            refused = true;
        }
    }
}

Result<void, VmError> OrlithVM::enter_try(std::string& failure) {
    if (handlers_.empty()) {
        // Nothing catches it, and the run ends here. When memory ran out, the
        // values of its frames go first, so that whoever reports the failure
        // (a thread's line, the command's error) finds again the memory they
        // held; any other failure leaves the machine as it failed.
        if (failure == vm::kOutOfMemory) reset_run_state();
        return err(VmError{std::move(failure)});
    }
    const ExceptionHandler handler = handlers_.back();
    handlers_.pop_back();
    if (frames_.size() >= handler.frame_index + 1) pop_frames_to(handler.frame_index + 1);
    if (sp_ >= handler.stack_len) truncate_stack(handler.stack_len);
    if (!frames_.empty()) {
        CallFrame& target = frames_.back();
        target.ip = std::min<std::size_t>(handler.catch_ip, target.function->size);
    }
    if (!ensure_stack_room()) return err(VmError{overflow_message()});
    if (failure == vm::kOutOfMemory) {
        // Made when the program loaded: the catch of a failure of memory
        // must not need any.
        stack_[sp_] = out_of_memory_.is_string() ? out_of_memory_ : VmValue::make_string(vm::kOutOfMemory);
    } else {
        stack_[sp_] = VmValue::make_string(failure);
    }
    ++sp_;
    return Ok{};
}

void OrlithVM::release_stack_from(std::size_t len) noexcept {
    if (!stack_) {  // moved from
        sp_ = 0;
        return;
    }
    // Slots above the true top hold no reference, so releasing them all is
    // safe; values below `len` stay.
    for (std::size_t i = stack_capacity_; i > len; --i) stack_[i - 1] = VmValue();
    sp_ = std::min(len, stack_capacity_);
}

bool OrlithVM::ensure_stack_room() {
    if (sp_ < stack_capacity_) return true;
    if (stack_capacity_ >= kMaxStackDepth) return false;
    const std::size_t capacity = std::min(stack_capacity_ * 2, kMaxStackDepth);
    auto grown = std::make_unique<VmValue[]>(capacity);
    for (std::size_t i = 0; i < sp_; ++i) grown[i] = std::move(stack_[i]);
    stack_ = std::move(grown);
    stack_capacity_ = capacity;
    return true;
}

Result<void, std::string> OrlithVM::push(VmValue value) {
    if (!ensure_stack_room()) return err(overflow_message());
    stack_[sp_++] = std::move(value);
    return Ok{};
}

Result<VmValue, std::string> OrlithVM::pop() {
    if (sp_ == 0) return err("Stack underflow");
    return std::move(stack_[--sp_]);
}

Result<VmValue, std::string> OrlithVM::peek() const {
    if (sp_ == 0) return err("Stack underflow");
    return stack_[sp_ - 1];
}

std::uint32_t OrlithVM::global_slot(std::string_view name) {
    auto it = global_names_.find(name);
    if (it != global_names_.end()) return it->second;
    const auto slot = static_cast<std::uint32_t>(globals_.size());
    globals_.emplace_back();
    global_names_.emplace(std::string(name), slot);
    return slot;
}

std::uint32_t OrlithVM::resolve_global(vm::detail::PreparedConstant& c) {
    if (c.global_slot == vm::detail::PreparedConstant::kNoSlot) c.global_slot = global_slot(c.value.as_string());
    return c.global_slot;
}

const VmValue* OrlithVM::global(std::string_view name) const {
    auto it = global_names_.find(name);
    if (it == global_names_.end() || !globals_[it->second].defined) return nullptr;
    return &globals_[it->second].value;
}

void OrlithVM::define_global(std::string_view name, VmValue value) {
    GlobalSlot& g = globals_[global_slot(name)];
    g.value = std::move(value);
    g.defined = true;
    g.function = nullptr;
}

}  // namespace orlith

namespace orlith {

const VmValue& OrlithVM::make_ascii_char(unsigned char c) {
    const char text = static_cast<char>(c & 0x7F);
    VmValue& slot = ascii_chars_[c & 0x7F];
    slot = VmValue::make_string(std::string_view(&text, 1));
    return slot;
}

}  // namespace orlith
