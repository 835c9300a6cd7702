// Socket, HTTP and URL built-ins: thin adapters over the interpreter's socket
// table and the shared HTTP and URL helpers. None of them fails: a missing
// argument or one of another type takes the default of net/socket_table.h,
// and every failure shows in the result (-1, the empty text, or the failed
// datagram tuple).
#include "net/http_client.h"
#include "net/socket_table.h"
#include "net/url_coding.h"
#include "interpreter/builtins/arguments.h"
#include "interpreter/builtins/builtin_table.h"

namespace orlith::interpreter {
namespace {

namespace defaults = net::defaults;

// Every call that takes a socket handle reads it through this helper. A missing or non-Int handle
// falls to defaults::kHandle.
std::int64_t handle_arg(std::span<Value> args, std::size_t i) {
    return int_arg(args, i, defaults::kHandle);
}

BuiltinResult net_tcp_connect(Interpreter& in, std::span<Value> args) {
    // The host defaults to defaults::kHost and the port to defaults::kConnectPort. The Int
    // returned is the socket table's handle, or -1.
    return Value::make_int(in.sockets().tcp_connect(string_arg(args, 0, defaults::kHost),
                                                      int_arg(args, 1, defaults::kConnectPort)));
}

BuiltinResult net_tcp_listen(Interpreter& in, std::span<Value> args) {
    // A missing port listens on defaults::kListenPort. The result is a handle that net_tcp_accept
    // takes as its first argument.
    return Value::make_int(in.sockets().tcp_listen(int_arg(args, 0, defaults::kListenPort)));
}

BuiltinResult net_tcp_accept(Interpreter& in, std::span<Value> args) {
    // The argument is a listening handle from net_tcp_listen. The result is a new connection
    // handle, or -1.
    return Value::make_int(in.sockets().tcp_accept(handle_arg(args, 0)));
}

BuiltinResult net_send(Interpreter& in, std::span<Value> args) {
    // The second argument is the text to send, read as empty when missing. The Int result is what
    // the socket table's send reports.
    return Value::make_int(in.sockets().send(handle_arg(args, 0), string_arg(args, 1)));
}

BuiltinResult net_recv(Interpreter& in, std::span<Value> args) {
    // The second argument caps how much is read, defaulting to defaults::kReceiveMax. The empty
    // text doubles as the failure result.
    return Value::make_string(
        in.sockets().recv(handle_arg(args, 0), int_arg(args, 1, defaults::kReceiveMax)));
}

BuiltinResult net_close(Interpreter& in, std::span<Value> args) {
    // A close gives back unit, so closing an unknown handle is not visible to the script.
    in.sockets().close(handle_arg(args, 0));
    return Value::unit();
}

BuiltinResult net_udp_bind(Interpreter& in, std::span<Value> args) {
    return Value::make_int(in.sockets().udp_bind(int_arg(args, 0, defaults::kUdpBindPort)));
}

BuiltinResult net_udp_send_to(Interpreter& in, std::span<Value> args) {
    // The argument order is handle, host, port, then data. Host and port fall back to
    // defaults::kHost and defaults::kUdpSendPort.
    return Value::make_int(
        in.sockets().udp_send_to(handle_arg(args, 0), string_arg(args, 1, defaults::kHost),
                                 int_arg(args, 2, defaults::kUdpSendPort), string_arg(args, 3)));
}

// (data, sender address, sender port); ("", "", -1) on any failure.
BuiltinResult net_udp_recv_from(Interpreter& in, std::span<Value> args) {
    // The handle must come from net_udp_bind. The second argument caps the datagram size the same
    // way as in net_recv.
    net::ReceivedDatagram got =
        in.sockets().udp_recv_from(handle_arg(args, 0), int_arg(args, 1, defaults::kReceiveMax));
    // The fields are moved out of the local result into the three-element tuple, so the tuple's
    // order is fixed here.
    return Value::make_tuple(std::vector<Value>{Value::make_string(std::move(got.data)),
                                                    Value::make_string(std::move(got.sender_ip)),
                                                    Value::make_int(got.sender_port)});
}

BuiltinResult net_http_get(Interpreter&, std::span<Value> args) {
    // The script waits until net::http_get_sync returns. The body comes back as text, and the
    // empty text means failure.
    return Value::make_string(net::http_get_sync(string_arg(args, 0)));
}

BuiltinResult net_http_post(Interpreter&, std::span<Value> args) {
    // The three arguments are the URL, the body and the content type. A missing content type takes
    // defaults::kContentType.
    return Value::make_string(net::http_post_sync(string_arg(args, 0), string_arg(args, 1),
                                                    string_arg(args, 2, defaults::kContentType)));
}

BuiltinResult net_url_encode(Interpreter&, std::span<Value> args) {
    // The interpreter is not used. The text is passed straight to net::url_encode.
    return Value::make_string(net::url_encode(string_arg(args, 0)));
}

BuiltinResult net_url_decode(Interpreter&, std::span<Value> args) {
    // This is the inverse of net_url_encode, again a direct pass to the shared helper.
    return Value::make_string(net::url_decode(string_arg(args, 0)));
}

}  // namespace

// Only the net slots are filled, so this can run in any order with the other register_* functions.
void register_net(BuiltinTable& t) {
    using B = BuiltinId;
    t[builtins::index(B::net_tcp_connect)] = net_tcp_connect;
    t[builtins::index(B::net_tcp_listen)] = net_tcp_listen;
    t[builtins::index(B::net_tcp_accept)] = net_tcp_accept;
    t[builtins::index(B::net_send)] = net_send;
    t[builtins::index(B::net_recv)] = net_recv;
    t[builtins::index(B::net_close)] = net_close;
    t[builtins::index(B::net_udp_bind)] = net_udp_bind;
    t[builtins::index(B::net_udp_send_to)] = net_udp_send_to;
    t[builtins::index(B::net_udp_recv_from)] = net_udp_recv_from;
    t[builtins::index(B::net_http_get)] = net_http_get;
    t[builtins::index(B::net_http_post)] = net_http_post;
    t[builtins::index(B::net_url_encode)] = net_url_encode;
    t[builtins::index(B::net_url_decode)] = net_url_decode;
}

}  // namespace orlith::interpreter
