// "thread_join" and the eight "channel_" built-ins for both engines
// (runtime/engine_builtins.h). They check their arguments and fail with
// their engine's fixed messages: the binding's E::ThreadWords says, for the
// arguments of a call, which failure they make, if any:
//   join_fault(args)                 "thread_join"
//   channel_fault(id, args)          a receive or "channel_close"
//   send_fault(id, kind, accepts, args)
//                                    a send of the kind's messages: its
//                                    name ("Int", ...) and what it accepts
// "thread_spawn" is each engine's own: a thread runs a fresh machine of it.
//
// Channel messages are plain data (no engine value crosses threads).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "concurrency/channels.h"
#include "concurrency/threads.h"
#include "runtime/engine_builtins.h"
#include "runtime/messages.h"
#include "runtime/system.h"

namespace orlith::runtime::thread_builtins {

// The built-in's name in single quotes, as its messages start.
inline std::string quoted(BuiltinId id) { return msg::quoted(builtins::name(id)); }

// Ids below 1 name no thread and no channel; 0 is never issued.
template <class V>
std::uint64_t id_of(const V& value) {
    return value.as_int() < 1 ? 0 : static_cast<std::uint64_t>(value.as_int());
}

// One kind of message: its name, how a send reads it and how a receive
// gives it back.
struct IntKind {
    static constexpr std::string_view kName = "Int";
    template <class V>
    static bool accepts(const V& v) {
        return v.is_int();
    }
    template <class V>
    static ChannelMessage message(const V& v) {
        return ChannelMessage::Int{v.as_int()};
    }
    template <class V>
    static V received(ChannelMessage& m) {
        const std::int64_t* i = m.as_int();
        return V::make_int(i ? *i : 0);
    }
};

struct BoolKind {
    static constexpr std::string_view kName = "Bool";
    template <class V>
    static bool accepts(const V& v) {
        return v.is_bool();
    }
    template <class V>
    static ChannelMessage message(const V& v) {
        return ChannelMessage::Bool{v.as_bool()};
    }
    template <class V>
    static V received(ChannelMessage& m) {
        const bool* b = m.as_bool();
        return V::make_bool(b != nullptr && *b);
    }
};

struct StringKind {
    static constexpr std::string_view kName = "String";
    template <class V>
    static bool accepts(const V& v) {
        return v.is_string();
    }
    template <class V>
    static ChannelMessage message(const V& v) {
        return ChannelMessage::Str{std::string(v.as_string())};
    }
    template <class V>
    static V received(ChannelMessage& m) {
        const std::string* s = m.as_str();
        return make_text<V>(s ? std::string_view(*s) : std::string_view());
    }
};

template <class E>
EngineResult<E> thread_join(MachineOf<E>&, ArgsOf<E> args) {
    if (auto fault = E::ThreadWords::join_fault(args)) return err(std::move(*fault));
    const std::int64_t result = concurrency::thread_join(id_of(args[0]));
    end_if_exit_requested();
    return ValueOf<E>::make_int(result);
}

template <class E>
EngineResult<E> channel_new(MachineOf<E>&, ArgsOf<E>) {
    return ValueOf<E>::make_int(static_cast<std::int64_t>(concurrency::channel_create()));
}

// Whether the message went into the channel.
template <class E, BuiltinId kId, class Kind>
EngineResult<E> channel_send(MachineOf<E>&, ArgsOf<E> args) {
    using V = ValueOf<E>;
    if (auto fault = E::ThreadWords::send_fault(kId, Kind::kName, Kind::template accepts<V>, args)) {
        return err(std::move(*fault));
    }
    return ValueOf<E>::make_bool(concurrency::channel_send(id_of(args[0]), Kind::message(args[1])));
}

// A message of another kind is consumed and lost; it, like a closed or
// unknown channel, gives the kind's default.
template <class E, BuiltinId kId, class Kind>
EngineResult<E> channel_recv(MachineOf<E>&, ArgsOf<E> args) {
    if (auto fault = E::ThreadWords::channel_fault(kId, args)) return err(std::move(*fault));
    ChannelMessage message = concurrency::channel_recv(id_of(args[0]));
    end_if_exit_requested();
    return Kind::template received<ValueOf<E>>(message);
}

// Whether this call closed the channel.
template <class E>
EngineResult<E> channel_close(MachineOf<E>&, ArgsOf<E> args) {
    if (auto fault = E::ThreadWords::channel_fault(BuiltinId::channel_close, args)) return err(std::move(*fault));
    return ValueOf<E>::make_bool(concurrency::channel_close(id_of(args[0])));
}

// Every built-in of the family but "thread_spawn".
template <class E>
auto list() {
    using B = BuiltinId;
    return std::to_array<EngineBuiltin<E>>({
        {B::thread_join, thread_join<E>},
        {B::channel_new, channel_new<E>},
        {B::channel_send_int, channel_send<E, B::channel_send_int, IntKind>},
        {B::channel_send_bool, channel_send<E, B::channel_send_bool, BoolKind>},
        {B::channel_send_string, channel_send<E, B::channel_send_string, StringKind>},
        {B::channel_recv_int, channel_recv<E, B::channel_recv_int, IntKind>},
        {B::channel_recv_bool, channel_recv<E, B::channel_recv_bool, BoolKind>},
        {B::channel_recv_string, channel_recv<E, B::channel_recv_string, StringKind>},
        {B::channel_close, channel_close<E>},
    });
}

}  // namespace orlith::runtime::thread_builtins
