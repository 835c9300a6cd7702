// The thirteen "net_" built-ins for both engines (runtime/engine_builtins.h):
// thin adapters over the machine's socket table (machine.sockets()) and the
// shared HTTP and URL helpers. None of them fails: a missing argument or one
// of another type takes the default of net/socket_table.h, and every failure
// shows in the result (-1, the empty text, or the failed datagram tuple).
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "net/http_client.h"
#include "net/socket_table.h"
#include "net/url_coding.h"
#include "runtime/engine_builtins.h"
#include "runtime/outside_names.h"

namespace orlith::runtime::net_builtins {

namespace defaults = net::defaults;

// A missing or non-Int handle reads as defaults::kHandle; every built-in that takes a socket
// handle reads it through this function.
template <class V>
std::int64_t handle_arg(std::span<V> args, std::size_t i) {
    return int_arg(args, i, defaults::kHandle);
}

template <class E>
EngineResult<E> tcp_connect(MachineOf<E>& m, ArgsOf<E> args) {
    // The host is checked with names_something before the socket table is used. A rejected host
    // gives -1, the same result as a failed connection. The port falls back to
    // defaults::kConnectPort.
    const std::string_view host = string_arg(args, 0, defaults::kHost);
    if (!names_something(host)) return ValueOf<E>::make_int(-1);
    return ValueOf<E>::make_int(m.sockets().tcp_connect(host, int_arg(args, 1, defaults::kConnectPort)));
}

template <class E>
EngineResult<E> tcp_listen(MachineOf<E>& m, ArgsOf<E> args) {
    return ValueOf<E>::make_int(m.sockets().tcp_listen(int_arg(args, 0, defaults::kListenPort)));
}

template <class E>
EngineResult<E> tcp_accept(MachineOf<E>& m, ArgsOf<E> args) {
    return ValueOf<E>::make_int(m.sockets().tcp_accept(handle_arg(args, 0)));
}

template <class E>
EngineResult<E> send(MachineOf<E>& m, ArgsOf<E> args) {
    return ValueOf<E>::make_int(m.sockets().send(handle_arg(args, 0), string_arg(args, 1)));
}

template <class E>
EngineResult<E> recv(MachineOf<E>& m, ArgsOf<E> args) {
    // The limit in argument 1 falls back to defaults::kReceiveMax, and the result is always a
    // text, empty on failure.
    return ValueOf<E>::make_string(m.sockets().recv(handle_arg(args, 0), int_arg(args, 1, defaults::kReceiveMax)));
}

template <class E>
EngineResult<E> close(MachineOf<E>& m, ArgsOf<E> args) {
    // Always gives Unit; nothing from close reaches the program.
    m.sockets().close(handle_arg(args, 0));
    return ValueOf<E>::unit();
}

template <class E>
EngineResult<E> udp_bind(MachineOf<E>& m, ArgsOf<E> args) {
    return ValueOf<E>::make_int(m.sockets().udp_bind(int_arg(args, 0, defaults::kUdpBindPort)));
}

template <class E>
EngineResult<E> udp_send_to(MachineOf<E>& m, ArgsOf<E> args) {
    // Here the host is argument 1, after the handle, and it gets the same names_something check as
    // in tcp_connect, with -1 on rejection. The port falls back to defaults::kUdpSendPort and the
    // data to the empty text.
    const std::string_view host = string_arg(args, 1, defaults::kHost);
    if (!names_something(host)) return ValueOf<E>::make_int(-1);
    return ValueOf<E>::make_int(m.sockets().udp_send_to(
        handle_arg(args, 0), host, int_arg(args, 2, defaults::kUdpSendPort), string_arg(args, 3)));
}

// (data, sender address, sender port); ("", "", -1) on any failure.
template <class E>
EngineResult<E> udp_recv_from(MachineOf<E>& m, ArgsOf<E> args) {
    using V = ValueOf<E>;
    // The data and sender address are moved out of the local result into the engine's strings; a
    // failure arrives as the ("", "", -1) tuple.
    net::ReceivedDatagram got = m.sockets().udp_recv_from(handle_arg(args, 0), int_arg(args, 1, defaults::kReceiveMax));
    return V::make_tuple(std::vector<V>{V::make_string(std::move(got.data)), V::make_string(std::move(got.sender_ip)),
                                        V::make_int(got.sender_port)});
}

template <class E>
EngineResult<E> http_post(MachineOf<E>&, ArgsOf<E> args) {
    // The machine is unused because HTTP goes through net::http_post_sync, not the socket table.
    // Arguments 0 and 1 fall back to the empty text, and argument 2 to defaults::kContentType.
    return ValueOf<E>::make_string(
        net::http_post_sync(string_arg(args, 0), string_arg(args, 1), string_arg(args, 2, defaults::kContentType)));
}

template <class E>
auto list() {
    using B = BuiltinId;
    // Thirteen entries. net_http_get and the two URL coders have no adapter of their own:
    // lenient_call wraps the net functions directly.
    return std::to_array<EngineBuiltin<E>>({
        {B::net_tcp_connect, tcp_connect<E>},
        {B::net_tcp_listen, tcp_listen<E>},
        {B::net_tcp_accept, tcp_accept<E>},
        {B::net_send, send<E>},
        {B::net_recv, recv<E>},
        {B::net_close, close<E>},
        {B::net_udp_bind, udp_bind<E>},
        {B::net_udp_send_to, udp_send_to<E>},
        {B::net_udp_recv_from, udp_recv_from<E>},
        {B::net_http_get, lenient_call<E, net::http_get_sync>},
        {B::net_http_post, http_post<E>},
        {B::net_url_encode, lenient_call<E, net::url_encode>},
        {B::net_url_decode, lenient_call<E, net::url_decode>},
    });
}

}  // namespace orlith::runtime::net_builtins
