# Orlith Standard Network Library (Phase 11)

struct TcpClient:
    fd: Int
    host: String
    port: Int

fn TcpClient_send(self: TcpClient, data: String) -> Int:
    return net_send(self.fd, data)

fn TcpClient_recv(self: TcpClient, max_len: Int) -> String:
    return net_recv(self.fd, max_len)

fn TcpClient_close(self: TcpClient):
    net_close(self.fd)

fn tcp_connect(host: String, port: Int) -> TcpClient:
    return TcpClient(net_tcp_connect(host, port), host, port)

struct TcpServer:
    server_fd: Int
    port: Int

fn TcpServer_accept(self: TcpServer) -> TcpClient:
    # An accepted connection does not learn the peer's address.
    return TcpClient(net_tcp_accept(self.server_fd), "", 0)

fn TcpServer_close(self: TcpServer):
    net_close(self.server_fd)

fn tcp_listen(port: Int) -> TcpServer:
    return TcpServer(net_tcp_listen(port), port)

struct UdpSocket:
    fd: Int
    port: Int

fn UdpSocket_send_to(self: UdpSocket, host: String, port: Int, data: String) -> Int:
    return net_udp_send_to(self.fd, host, port, data)

fn UdpSocket_recv_from(self: UdpSocket, max_len: Int) -> (String, String, Int):
    return net_udp_recv_from(self.fd, max_len)

fn UdpSocket_close(self: UdpSocket):
    net_close(self.fd)

fn udp_bind(port: Int) -> UdpSocket:
    return UdpSocket(net_udp_bind(port), port)

struct HttpResponse:
    body: String
    status_code: Int

# The HTTP built-ins hand back only the body, so the status is a guess:
# an empty body counts as a failed request.
fn http_get(url: String) -> HttpResponse:
    let body = net_http_get(url)
    let status = 200
    if len(body) == 0:
        status = 400
    return HttpResponse(body, status)

fn http_post(url: String, body: String, content_type: String) -> HttpResponse:
    let response = net_http_post(url, body, content_type)
    let status = 200
    if len(response) == 0:
        status = 400
    return HttpResponse(response, status)

fn url_encode(s: String) -> String:
    return net_url_encode(s)

fn url_decode(s: String) -> String:
    return net_url_decode(s)
