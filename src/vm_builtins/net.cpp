// Socket, HTTP and URL built-ins: thin adapters over the machine's socket
// table and the shared HTTP and URL helpers. None of them fails: a missing
// argument or one of another type takes the default of net/socket_table.h,
// and every failure shows in the result (-1, the empty text, or the failed
// datagram tuple).
#include "net/http_client.h"
#include "net/socket_table.h"
#include "net/url_coding.h"
#include "vm/builtin_table.h"
#include "vm/machine.h"
#include "vm_builtins/arguments.h"
#include "vm_builtins/vm_builtins.h"

namespace orlith::vm_builtins {
namespace {

namespace defaults = net::defaults;

// Every call that takes a socket reads argument 0 through this, so a missing handle becomes
// defaults::kHandle and the socket table decides what that handle refers to.
std::int64_t handle_arg(std::span<VmValue> args, std::size_t i) {
    return int_arg(args, i, defaults::kHandle);
}

// (host, port): the Int that tcp_connect returns comes back unchanged, and later calls such as
// net_send and net_close take it as their handle.
VmBuiltinResult net_tcp_connect(OrlithVM& vm, std::span<VmValue> args) {
    return VmValue::make_int(vm.sockets().tcp_connect(string_arg(args, 0, defaults::kHost),
                                                      int_arg(args, 1, defaults::kConnectPort)));
}

// Only a port is read; the listener is whatever tcp_listen opens on it, and its Int result is
// returned as is.
VmBuiltinResult net_tcp_listen(OrlithVM& vm, std::span<VmValue> args) {
    return VmValue::make_int(vm.sockets().tcp_listen(int_arg(args, 0, defaults::kListenPort)));
}

// Argument 0 is the listening handle; the Int from tcp_accept is returned unchanged.
VmBuiltinResult net_tcp_accept(OrlithVM& vm, std::span<VmValue> args) {
    return VmValue::make_int(vm.sockets().tcp_accept(handle_arg(args, 0)));
}

// (handle, data): the data has no default of its own, so a missing data argument takes whatever
// string_arg gives.
VmBuiltinResult net_send(OrlithVM& vm, std::span<VmValue> args) {
    return VmValue::make_int(vm.sockets().send(handle_arg(args, 0), string_arg(args, 1)));
}

// The second argument defaults to defaults::kReceiveMax, so net_recv(h) and net_recv(h,
// kReceiveMax) make the same request.
VmBuiltinResult net_recv(OrlithVM& vm, std::span<VmValue> args) {
    return VmValue::make_string(
        vm.sockets().recv(handle_arg(args, 0), int_arg(args, 1, defaults::kReceiveMax)));
}

// Gives Unit whatever the handle, so a script has no result to check after a close.
VmBuiltinResult net_close(OrlithVM& vm, std::span<VmValue> args) {
    vm.sockets().close(handle_arg(args, 0));
    return VmValue::unit();
}

// Only the port is read, and it defaults to defaults::kUdpBindPort.
VmBuiltinResult net_udp_bind(OrlithVM& vm, std::span<VmValue> args) {
    return VmValue::make_int(vm.sockets().udp_bind(int_arg(args, 0, defaults::kUdpBindPort)));
}

// Arguments are (handle, host, port, data); host and port default to kHost and kUdpSendPort, and
// the data has no default.
VmBuiltinResult net_udp_send_to(OrlithVM& vm, std::span<VmValue> args) {
    return VmValue::make_int(
        vm.sockets().udp_send_to(handle_arg(args, 0), string_arg(args, 1, defaults::kHost),
                                 int_arg(args, 2, defaults::kUdpSendPort), string_arg(args, 3)));
}

// (data, sender address, sender port); ("", "", -1) on any failure.
VmBuiltinResult net_udp_recv_from(OrlithVM& vm, std::span<VmValue> args) {
    // The handle and receive limit are read as in net_recv.
    net::ReceivedDatagram got =
        vm.sockets().udp_recv_from(handle_arg(args, 0), int_arg(args, 1, defaults::kReceiveMax));
    // The tuple order is fixed, so a script finds the data at index 0, the sender address at 1 and
    // the sender port at 2.
    return VmValue::make_tuple(std::vector<VmValue>{VmValue::make_string(got.data),
                                                    VmValue::make_string(got.sender_ip),
                                                    VmValue::make_int(got.sender_port)});
}

// The machine is not used; the request runs inside this call, so the calling machine waits until
// http_get_sync returns.
VmBuiltinResult net_http_get(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(net::http_get_sync(string_arg(args, 0)));
}

// (url, body, content type); only the content type has a default, defaults::kContentType.
VmBuiltinResult net_http_post(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(net::http_post_sync(string_arg(args, 0), string_arg(args, 1),
                                                    string_arg(args, 2, defaults::kContentType)));
}

// The text is encoded by net::url_encode; the machine is not used.
VmBuiltinResult net_url_encode(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(net::url_encode(string_arg(args, 0)));
}

// The text is decoded by net::url_decode; the machine is not used.
VmBuiltinResult net_url_decode(OrlithVM&, std::span<VmValue> args) {
    return VmValue::make_string(net::url_decode(string_arg(args, 0)));
}

}  // namespace

// Each id is tied to its handler with no intrinsic, so the run loop calls every one of these
// handlers directly.
void register_net() {
    vm::register_builtin(BuiltinId::net_tcp_connect, net_tcp_connect);
    vm::register_builtin(BuiltinId::net_tcp_listen, net_tcp_listen);
    vm::register_builtin(BuiltinId::net_tcp_accept, net_tcp_accept);
    vm::register_builtin(BuiltinId::net_send, net_send);
    vm::register_builtin(BuiltinId::net_recv, net_recv);
    vm::register_builtin(BuiltinId::net_close, net_close);
    vm::register_builtin(BuiltinId::net_udp_bind, net_udp_bind);
    vm::register_builtin(BuiltinId::net_udp_send_to, net_udp_send_to);
    vm::register_builtin(BuiltinId::net_udp_recv_from, net_udp_recv_from);
    vm::register_builtin(BuiltinId::net_http_get, net_http_get);
    vm::register_builtin(BuiltinId::net_http_post, net_http_post);
    vm::register_builtin(BuiltinId::net_url_encode, net_url_encode);
    vm::register_builtin(BuiltinId::net_url_decode, net_url_decode);
}

}  // namespace orlith::vm_builtins
