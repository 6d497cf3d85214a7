/*
 * Construction binds a socket, learns its port and starts the thread; from then on Serve accepts
 * one connection at a time and Handle reads a request, splits it and passes it to whichever of the
 * two handlers was given. Handlers therefore run on the server's thread, and data they share with
 * the test needs its own synchronisation. The destructor and that thread meet only in the stop
 * flag, and the other members are set before the thread starts.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for tests: one thread, bounded waits, and
// a handler that turns each request into an answer. With `tls` set it offers
// a self-signed certificate, which a client that checks certificates refuses.
// A streaming handler sends its answer in pieces instead (a stall, a body cut
// short); its `send` answers false once the client has gone or the server is
// stopping, and the handler should then return; an empty piece only asks.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

struct LoopbackRequest {
  std::string method, path, headers, body;
  // A plain, case-sensitive text search that returns the first match, or an empty string when
  // there is none. In "Content-Length: 5\r\n" the name is 14 long and the line ends at 17, so one
  // character is taken from 16: "5".
  std::string Header(const std::string& name) const {
    auto at = headers.find(name + ": ");
    if (at == std::string::npos) return {};
    auto end = headers.find("\r\n", at);
    return headers.substr(at + name.size() + 2, end - at - name.size() - 2);
  }
};

class LoopbackServer {
 public:
  using Handler = std::function<std::string(const LoopbackRequest&)>;
  using Send = std::function<bool(std::string_view)>;
  using StreamHandler = std::function<void(const LoopbackRequest&, const Send& send)>;

  explicit LoopbackServer(Handler handler, bool tls = false) : LoopbackServer(std::move(handler), nullptr, tls) {}
  explicit LoopbackServer(StreamHandler handler) : LoopbackServer(nullptr, std::move(handler), false) {}
  // The order matters: the thread uses the socket and the TLS context until it is joined. The join
  // also waits for a running handler, so a streaming one must return once send answers false.
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    close(fd_);
    if (ctx_) SSL_CTX_free(ctx_);
  }
  std::string Url(const std::string& path) const {
    return std::string(ctx_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }

  // An answer with a status, a body and optional extra header lines.
  static std::string Answer(int code, const std::string& body, const std::string& extra = {}) {
    // The length counts bytes, not characters. Lines in extra must each end in "\r\n", since the
    // blank line that closes the head follows them directly.
    return "HTTP/1.1 " + std::to_string(code) + " X\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n" + extra + "\r\n" + body;
  }

 private:
  LoopbackServer(Handler handler, StreamHandler stream, bool tls)
      : handler_(std::move(handler)), stream_(std::move(stream)) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    // The port stays zero, which lets the system pick a free one; getsockname then tells which, so
    // tests running side by side do not collide.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Listening starts before the constructor returns, so a client can connect at once even if the
    // thread has not reached accept.
    listen(fd_, 8);
    if (tls) MakeTls();
    thread_ = std::thread([this] { Serve(); });
  }

  void Serve() {
    while (!stop_) {
      // The 50 ms limit is what lets an idle thread notice the stop flag.
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      int c = accept(fd_, nullptr, nullptr);
      if (c < 0) continue;
      if (ctx_) {
        SSL* ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, c);
        SSL_accept(ssl);  // the client should give up here
        SSL_free(ssl);
      } else {
        Handle(c);
      }
      close(c);
    }
  }
  void Handle(int c) {
    std::string in;
    char buf[4096];
    size_t headEnd = std::string::npos;
    size_t want = 0;
    // A round either waits up to 20 ms or reads up to 4096 bytes. A silent client is thus given up
    // after about 200 × 20 ms = 4 s.
    for (int rounds = 0; rounds < 200; ++rounds) {
      pollfd p{c, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) {
        if (headEnd != std::string::npos && in.size() >= headEnd + 4 + want) break;
        continue;
      }
      ssize_t n = read(c, buf, sizeof(buf));
      if (n <= 0) break;
      in.append(buf, size_t(n));
      if (headEnd == std::string::npos && (headEnd = in.find("\r\n\r\n")) != std::string::npos) {
        LoopbackRequest r;
        r.headers = in.substr(0, headEnd + 2);
        // Without this header the wanted body length stays 0 and the request is complete at the
        // blank line.
        if (auto cl = r.Header("Content-Length"); !cl.empty()) want = std::stoul(cl);
      }
      if (headEnd != std::string::npos && in.size() >= headEnd + 4 + want) break;
    }
    if (headEnd == std::string::npos) return;
    LoopbackRequest r;
    auto lineEnd = in.find("\r\n");
    auto sp1 = in.find(' '), sp2 = in.find(' ', sp1 + 1);
    r.method = in.substr(0, sp1);
    r.path = in.substr(sp1 + 1, sp2 - sp1 - 1);
    // Keeps the last header's "\r\n", which Header needs to find its end. For "GET /a
    // HTTP/1.1\r\nHost: x\r\n\r\n" the line ends at 15 and the head at 24, so 9 characters from 17
    // give "Host: x\r\n".
    r.headers = in.substr(lineEnd + 2, headEnd - lineEnd);
    r.body = in.substr(headEnd + 4);
    Send send = [this, c](std::string_view piece) {
      if (stop_) return false;
      if (piece.empty()) {  // only asks whether the client is still there
        pollfd p{c, POLLIN | POLLRDHUP, 0};
        char byte;
        // No event means the client is connected and quiet. Otherwise a hang-up flag or a peek of
        // zero bytes means it has gone; peeking leaves any real data unread.
        return poll(&p, 1, 0) == 0 || (!(p.revents & (POLLRDHUP | POLLHUP)) && recv(c, &byte, 1, MSG_PEEK) != 0);
      }
      while (!piece.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE
        // that would end the test process. A call may take only part of the piece, hence the loop.
        ssize_t n = ::send(c, piece.data(), piece.size(), MSG_NOSIGNAL);
        if (n <= 0) return false;
        piece.remove_prefix(size_t(n));
      }
      return true;
    };
    if (stream_)
      stream_(r, send);
    else
      send(handler_(r));
  }
  void MakeTls() {
    ctx_ = SSL_CTX_new(TLS_server_method());
    EVP_PKEY* key = EVP_RSA_gen(2048);
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer equals subject and the key signs its own certificate, which makes it self-signed. It
    // is valid for 3600 seconds from now.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    SSL_CTX_use_certificate(ctx_, cert);
    SSL_CTX_use_PrivateKey(ctx_, key);
    // The context holds its own references to both, so the local ones can go.
    X509_free(cert);
    EVP_PKEY_free(key);
  }

  Handler handler_;
  StreamHandler stream_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  SSL_CTX* ctx_ = nullptr;
};
