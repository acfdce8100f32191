// The connectivity check's HEAD request against a tiny server of the test's own on the
// loopback address (there is no other network here).
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "sdk/net/HttpHead.h"
#include "support/Platform.h"

namespace {

// Answers each connection with `reply` (nothing when empty), for at most `connections`.
class TinyServer {
public:
    // The socket is already listening when the constructor returns, so a client may connect at
    // once; the connection waits in the backlog until Serve accepts it. The thread starts last
    // because it uses the socket and the reply.
    TinyServer(std::string reply, int connections = 1) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname then reads back for Url.
        a.sin_port = 0;
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::listen(fd_, 4);
        thread_ = std::thread([this, connections] { Serve(connections); });
    }
    // The thread is joined before the socket is closed, since Serve still polls it. Serve sees
    // `stop_` within about 50 ms while it waits for a connection or holds a silent one, and within
    // about a second while it waits for a request.
    ~TinyServer() {
        stop_ = true;
        thread_.join();
        ::close(fd_);
    }
    std::string Url(const std::string& path = "/generate_204") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Written by the server's thread before it sends the reply, so read it only once the client
    // has its answer.
    std::string request;

private:
    // Waits in short polls instead of blocking in accept, so that `stop_` and the five-second
    // limit are looked at even if no client ever comes. Only accepted connections count towards
    // `connections`.
    void Serve(int connections) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int n = 0; n < connections && !stop_ && std::chrono::steady_clock::now() < end;) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++n;
            char buf[1024];
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 1000) > 0) {
                ssize_t got = ::recv(c, buf, sizeof buf, 0);
                if (got > 0) request.assign(buf, static_cast<size_t>(got));
            }
            // MSG_NOSIGNAL makes sending to a client that has already gone return an error instead
            // of raising SIGPIPE, which would end the whole test program.
            if (!reply_.empty()) {
                ::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            } else {
                // Say nothing until the client gives up (or the test ends).
                while (!stop_) {
                    pollfd r{c, POLLIN, 0};
                    // A recv of 0 means the client closed its end, and a negative one that the
                    // connection failed; either ends the silence. Bytes that still arrive are read
                    // and dropped.
                    if (::poll(&r, 1, 50) > 0 && ::recv(c, buf, sizeof buf, 0) <= 0) break;
                }
            }
            ::close(c);
        }
    }
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    // Atomic because the test's thread sets it while the server's thread reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(HttpHead, StatusDecidesTheCheck) {
    SNACK_SKIP_WITHOUT("sockets (a browser asks navigator.onLine instead)");
    struct Case {
        const char* reply;
        int status;
        bool httpError;
        bool ok;
    };
    // Only 200 passes the check. The 204 row is the one to watch: it is not an HTTP error, yet
    // Ok() must be false. The 404 and 503 rows are HTTP errors but not network errors, since an
    // answer did arrive.
    for (Case c : {Case{"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 200, false, true},
                   Case{"HTTP/1.0 204 No Content\r\n\r\n", 204, false, false},
                   Case{"HTTP/1.1 404 Not Found\r\n\r\n", 404, true, false},
                   Case{"HTTP/1.1 503 Busy\r\n\r\n", 503, true, false}}) {
        SCOPED_TRACE(c.reply);
        TinyServer server(c.reply);
        sdk::HttpResult r = sdk::HttpHead(server.Url(), 5.0);
        EXPECT_FALSE(r.networkError) << r.error;
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.httpError, c.httpError);
        EXPECT_EQ(r.Ok(), c.ok);
        // rfind with position 0 can match only at the very start, so this tests that the request
        // begins with the line.
        EXPECT_EQ(server.request.rfind("HEAD /generate_204 HTTP/1.1\r\n", 0), 0u) << server.request;
        EXPECT_NE(server.request.find("Host: 127.0.0.1\r\n"), std::string::npos);
    }
}

TEST(HttpHead, SilenceAndClosedPortsAreNetworkErrorsWithinTheTimeOut) {
    SNACK_SKIP_WITHOUT("sockets (a browser asks navigator.onLine instead)");
    {
        TinyServer silent("");
        auto start = std::chrono::steady_clock::now();
        sdk::HttpResult r = sdk::HttpHead(silent.Url(), 0.4);
        double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_TRUE(r.networkError);
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
        // Well above the 0.4 s time-out to allow for a slow machine, and well below the five
        // seconds after which the server stops accepting.
        EXPECT_LT(took, 2.0);
    }
    {
        // A port nobody listens on.
        int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Binding to port 0 and closing the socket again yields a port number that was free a
        // moment ago, so the connection should be refused.
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        int port = ntohs(a.sin_port);
        ::close(fd);
        sdk::HttpResult r = sdk::HttpHead("http://127.0.0.1:" + std::to_string(port) + "/", 5.0);
        EXPECT_TRUE(r.networkError);
        EXPECT_FALSE(r.Ok());
    }
}

// The addresses are, in order: empty, two schemes other than http, a port that is not a number, a
// missing host, and a space in the path. Each must give a reason that leaves out the host, so an
// address from the settings does not end up in a log.
TEST(HttpHead, AddressesItCannotUseFailWithoutNamingThem) {
    for (const char* url : {"", "https://secret.example/check", "ftp://secret.example/", "http://secret.example:99x/",
                            "http:///path", "http://secret.example/a b"}) {
        SCOPED_TRACE(url);
        sdk::HttpResult r = sdk::HttpHead(url, 1.0);
        EXPECT_TRUE(r.networkError);
        EXPECT_FALSE(r.error.empty());
        EXPECT_EQ(r.error.find("secret"), std::string::npos) << r.error;
    }
}

#ifdef __EMSCRIPTEN__
// The WebAssembly build has no sockets: a browser answers for its connection, and without
// one (under node) the check fails at once, like a machine without a network.
TEST(HttpHead, WithoutABrowserTheCheckFailsAtOnceWithAReason) {
    sdk::AsyncHttpHead request("http://127.0.0.1:9/check", 5.0);
    // Checked straight after construction with no waiting loop, because the answer must already be
    // there.
    ASSERT_TRUE(request.Done());
    const sdk::HttpResult r = request.Result();
    EXPECT_TRUE(r.networkError);
    EXPECT_FALSE(r.Ok());
    EXPECT_FALSE(r.error.empty());
}
#endif

TEST(HttpHead, AsyncRequestAnswersOnItsOwnThread) {
    SNACK_SKIP_WITHOUT("sockets (a browser asks navigator.onLine instead)");
    TinyServer server("HTTP/1.1 200 OK\r\n\r\n");
    sdk::AsyncHttpHead request(server.Url("/"), 5.0);
    // Polls for up to 500 x 10 ms = 5 s, as long as the request's own time-out, and stops as soon
    // as the answer is in.
    for (int i = 0; i < 500 && !request.Done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(request.Done());
    EXPECT_TRUE(request.Result().Ok());
}

}  // namespace
