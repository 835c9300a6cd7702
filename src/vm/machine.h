// OrlithVM: the stack machine that runs a BytecodeProgram.
//
//   OrlithVM vm;                                  // empty machine
//   vm.with_output_sink(lines).set_cycle_limit(10'000'000);
//   Result<std::int64_t, VmError> code = vm.execute(program);
//
// A machine belongs to one thread at a time and may run several programs in
// turn: each run resets the stack, frames, try handlers and cycle counter and
// keeps globals, memory, ports, sockets, sinks and frame-buffer state.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bytecode/program.h"
#include "common/result.h"
#include "json/parsed_document.h"
#include "net/socket_table.h"
#include "runtime/machine_state.h"
#include "vm/error.h"
#include "runtime/window_state.h"
#include "vm/sinks.h"
#include "vm/value.h"

namespace orlith {

namespace vm::detail {
struct PreparedProgram;
struct PreparedFunction;
struct PreparedConstant;
}  // namespace vm::detail

// How the JSON built-ins' cache holds a String (json::DocumentCache).
struct VmHeldText {
    static const void* identity(const VmValue& text) noexcept { return text.object(); }
    static bool alone(const VmValue& text) noexcept { return text.object()->ref_count() == 1; }
};

class OrlithVM {
public:
    static constexpr std::size_t kMaxStackDepth = 65536;
    static constexpr std::size_t kMaxFrames = 1024;

    OrlithVM();
    ~OrlithVM();
    OrlithVM(const OrlithVM&) = delete;
    OrlithVM& operator=(const OrlithVM&) = delete;
    OrlithVM(OrlithVM&&) noexcept;
    OrlithVM& operator=(OrlithVM&&) noexcept;

    // Sinks: replace the machine's sink (releasing any previous one).
    OrlithVM& with_output_sink(VmOutputSink sink);
    OrlithVM& with_input_sink(VmInputSink sink);
    const VmOutputSink& output_sink() const { return output_sink_; }
    const VmInputSink& input_sink() const { return input_sink_; }

    // The most loop cycles one run may take; none means unlimited.
    OrlithVM& set_cycle_limit(std::optional<std::uint64_t> limit);
    std::optional<std::uint64_t> cycle_limit() const { return cycle_limit_; }
    // Cycles of the current (or last) run.
    std::uint64_t cycle_count() const { return cycle_count_; }

    // Runs the program's top-level code. The result is the Int the run ends
    // with, or 0 when it ends with any other value.
    Result<std::int64_t, VmError> execute(const BytecodeProgram& program);
    // Runs only the first Function constant named `name`, with `argument` (or
    // Unit) as its first local when it takes parameters.
    Result<VmValue, VmError> execute_function(const BytecodeProgram& program, std::string_view name,
                                              std::optional<VmValue> argument = std::nullopt);
    // Runs the loaded frames until none is left, an instruction ends the run
    // or a failure is not caught.
    Result<VmValue, VmError> run_loop();

    // Value stack helpers.
    Result<void, std::string> push(VmValue value);
    Result<VmValue, std::string> pop();
    Result<VmValue, std::string> peek() const;
    std::size_t stack_size() const { return sp_; }
    std::size_t frame_count() const { return frames_.size(); }
    std::size_t handler_count() const { return handlers_.size(); }

    // The program being (or last) run, and its constant pool; null and empty
    // before the first run.
    const std::shared_ptr<const BytecodeProgram>& program() const { return program_; }
    const std::vector<Constant>& constants() const;

    // Globals by name.
    const VmValue* global(std::string_view name) const;
    void define_global(std::string_view name, VmValue value);

    // Emulated memory (addresses wrap modulo 2^64) and ports (modulo 2^16),
    // little-endian, bytes never written read as 0 (runtime/machine_state.h).
    std::uint64_t mem_read(std::uint64_t address, unsigned count) const;
    void mem_write(std::uint64_t address, std::uint64_t value, unsigned count);
    std::uint32_t port_in(std::uint16_t port, unsigned count) const;
    void port_out(std::uint16_t port, std::uint32_t value, unsigned count);

    // State kept for the built-ins.
    runtime::WindowState& frame_buffer() { return frame_buffer_; }
    net::SocketTable& sockets() { return sockets_; }
    runtime::MemoryPorts& memory() { return machine_; }
    using JsonDocuments = json::DocumentCache<VmValue, VmHeldText>;
    JsonDocuments& json_documents() { return json_documents_; }

private:
    struct CallFrame {
        const vm::detail::PreparedFunction* function;
        std::size_t ip;
        std::size_t stack_base;
        std::uint32_t locals_base;
        std::uint32_t locals_count;
    };
    struct ExceptionHandler {
        std::size_t frame_index;
        std::uint32_t catch_ip;
        std::size_t stack_len;
    };
    struct GlobalSlot {
        VmValue value;
        bool defined = false;
        // The function `value` names, once a fused call has looked it up;
        // null again whenever the value changes or another program loads.
        const vm::detail::PreparedFunction* function = nullptr;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    // Copies and decodes the program; fails only when memory runs out.
    Result<void, VmError> load(const BytecodeProgram& program);
    void reset_run_state();
    void push_frame(const vm::detail::PreparedFunction* fn, std::size_t stack_base);
    void pop_frames_to(std::size_t count);
    void truncate_stack(std::size_t len) noexcept;
    // Makes room for one more value; false when the stack is full.
    bool ensure_stack_room();
    // Makes the locals block hold at least `count` slots.
    void reserve_locals(std::size_t count);
    // Releases the locals from slot `base` on; locals_top_ becomes `base`.
    void drop_locals_from(std::size_t base) noexcept;
    // The one-character text of ASCII byte `c`, made on first use and then
    // shared by every text walk of this machine.
    const VmValue& ascii_char(unsigned char c) {
        const VmValue& text = ascii_chars_[c & 0x7F];
        return text.is_string() ? text : make_ascii_char(c);
    }
    const VmValue& make_ascii_char(unsigned char c);
    std::uint32_t global_slot(std::string_view name);
    std::uint32_t resolve_global(vm::detail::PreparedConstant& c);

    template <bool kLimited>
    Result<VmValue, VmError> run(std::string& failure);
    // Hands a failure to the innermost open try: its frame becomes the
    // current one, the stack is cut back to where the try began and the
    // message is pushed for the catch. Fails with the failure when no try is
    // open (the run then ends with it). sp_ must be the stack's true top.
    // The message of a failure of memory is pushed without allocating.
    Result<void, VmError> enter_try(std::string& failure);
    // Releases every stack slot from `len` on, whatever the recorded top, and
    // makes `len` the top: after an instruction was left by an exception
    // (memory refused) the top it had reached is known only by its values.
    void release_stack_from(std::size_t len) noexcept;

    std::optional<std::uint64_t> cycle_limit_;
    std::uint64_t cycle_count_ = 0;
    std::shared_ptr<const BytecodeProgram> program_;
    std::unique_ptr<vm::detail::PreparedProgram> prepared_;

    // The value stack: a block that starts with room for kInitialStack
    // values and doubles up to kMaxStackDepth; slots at or above sp_ never
    // hold a reference.
    static constexpr std::size_t kInitialStack = 1024;
    static constexpr std::size_t kInitialLocals = 256;
    std::unique_ptr<VmValue[]> stack_;
    std::size_t stack_capacity_ = 0;
    std::size_t sp_ = 0;
    std::vector<CallFrame> frames_;
    // The locals of every frame, each frame's slots after its caller's; the
    // innermost frame's end at locals_top_. Like the stack, a block that
    // doubles when full. Slots at or above locals_top_ hold Unit (a frame
    // that ends leaves its slots so), which is what a frame's slots read
    // before they are first stored into: a call or a frame that grows takes
    // them as they are.
    std::unique_ptr<VmValue[]> locals_;
    std::size_t locals_capacity_ = 0;
    std::size_t locals_top_ = 0;
    std::vector<ExceptionHandler> handlers_;

    std::vector<GlobalSlot> globals_;
    std::array<VmValue, 128> ascii_chars_;
    // "Out of memory", made when a program loads, for the catch of a
    // failure of memory (enter_try).
    VmValue out_of_memory_;
    std::unordered_map<std::string, std::uint32_t, NameHash, std::equal_to<>> global_names_;

    runtime::MemoryPorts machine_;

    VmOutputSink output_sink_;
    VmInputSink input_sink_;
    runtime::WindowState frame_buffer_;
    JsonDocuments json_documents_;
    // Every socket still open is closed when the machine is dropped.
    net::SocketTable sockets_;
};

}  // namespace orlith
