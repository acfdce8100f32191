/*
 * Sends one HEAD request over a non-blocking socket and turns the first line of the answer into a
 * status, or a failure into a reason. HttpHead parses the address, resolves the host, connects,
 * sends and reads in that order, and connecting, sending and reading draw on one deadline through
 * WaitFor, so a slow step leaves less time for the next. AsyncHttpHead runs the same call on a
 * detached thread and shares only the Shared block with it. In a browser build no socket is
 * opened, and the answer comes from BrowserOnline.
 */
#include "sdk/net/HttpHead.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace sdk {

namespace {

#ifdef __EMSCRIPTEN__
// A browser has no raw sockets: what it says of its own connection stands in for the
// request. Under node (the runner, the tests) there is no browser to ask, and no network.
EM_JS(int, BrowserOnline, (), {
    if (typeof navigator === 'undefined' || navigator.onLine === undefined) return -1;
    return navigator.onLine ? 1 : 0;
});

HttpResult BrowserAnswer() {
    HttpResult result;
    switch (BrowserOnline()) {
        case 1: result.status = 200; break;
        case 0: result.networkError = true; result.error = "the browser is offline"; break;
        default: result.networkError = true; result.error = "no network in this build"; break;
    }
    return result;
}
#endif

using Clock = std::chrono::steady_clock;

struct Address {
    std::string host;
    std::string port = "80";
    std::string path = "/";
};

bool ParseUrl(const std::string& url, Address& out, std::string& error) {
    const std::string scheme = "http://";
    if (url.empty()) {
        error = "no address is set for the connectivity check";
        return false;
    }
    if (url.compare(0, scheme.size(), scheme) != 0) {
        error = "the connectivity check's address must start with http://";
        return false;
    }
    std::string rest = url.substr(scheme.size());
    size_t slash = rest.find('/');
    std::string hostPort = rest.substr(0, slash);
    if (slash != std::string::npos) out.path = rest.substr(slash);
    // The path goes into the request line as it is, where a space would end it early and a line
    // break would start a new header.
    for (char c : out.path)
        if (c == '\r' || c == '\n' || c == ' ') {
            error = "the connectivity check's address has spaces or line breaks";
            return false;
        }
    size_t colon = hostPort.rfind(':');
    if (colon != std::string::npos) {
        out.port = hostPort.substr(colon + 1);
        hostPort = hostPort.substr(0, colon);
        if (out.port.empty() || out.port.size() > 5 || out.port.find_first_not_of("0123456789") != std::string::npos) {
            error = "the connectivity check's address has a bad port";
            return false;
        }
    }
    if (hostPort.empty() || hostPort.find_first_of("@ \r\n") != std::string::npos) {
        error = "the connectivity check's address has no usable host";
        return false;
    }
    out.host = hostPort;
    return true;
}

// Never negative, because poll takes a negative time-out as waiting for ever. Less than a whole
// millisecond rounds down to 0, which WaitFor treats as time-out.
int MillisLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on `fd` until the deadline; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        // Worked out again on each round, so a signal that interrupts poll does not restart the
        // full wait.
        int ms = MillisLeft(deadline);
        if (ms == 0) return false;
        pollfd p{fd, events, 0};
        int r = ::poll(&p, 1, ms);
        // Also true when poll reports an error or a hang-up; the socket call that follows finds
        // out which.
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

// Returns a connected, non-blocking socket that the caller must close, or -1 with `error` set and
// nothing left open.
int Connect(const addrinfo* ai, Clock::time_point deadline, std::string& error) {
    int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC, ai->ai_protocol);
    if (fd < 0) {
        error = std::string("cannot make a socket: ") + std::strerror(errno);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) return fd;
    if (errno != EINPROGRESS) {
        error = std::string("cannot connect: ") + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!WaitFor(fd, POLLOUT, deadline)) {
        error = "timed out while connecting";
        ::close(fd);
        return -1;
    }
    // A socket turns writable when the attempt ends, whether it succeeded or not; SO_ERROR tells
    // the two apart.
    int soError = 0;
    socklen_t len = sizeof soError;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len);
    if (soError != 0) {
        error = std::string("cannot connect: ") + std::strerror(soError);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

HttpResult HttpHead(const std::string& url, double timeoutSeconds) {
    HttpResult result;
    const auto deadline = Clock::now() + std::chrono::milliseconds(static_cast<long long>(timeoutSeconds * 1000.0));
    Address a;
    if (!ParseUrl(url, a, result.error)) {
        result.networkError = true;
        return result;
    }
#ifdef __EMSCRIPTEN__
    (void)deadline;
    return BrowserAnswer();
#endif

    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    int rc = ::getaddrinfo(a.host.c_str(), a.port.c_str(), &hints, &found);
    if (rc != 0 || !found) {
        result.networkError = true;
        result.error = std::string("cannot resolve the host: ") + ::gai_strerror(rc);
        return result;
    }
    int fd = -1;
    // Tries the resolved addresses in turn until one connects. They share the deadline, and if
    // none connects the error is that of the last one tried.
    for (addrinfo* ai = found; ai && fd < 0; ai = ai->ai_next) fd = Connect(ai, deadline, result.error);
    ::freeaddrinfo(found);
    if (fd < 0) {
        result.networkError = true;
        return result;
    }

    std::string request = "HEAD " + a.path + " HTTP/1.1\r\nHost: " + a.host +
                          "\r\nUser-Agent: snackyard\r\nConnection: close\r\n\r\n";
    size_t sent = 0;
    while (sent < request.size()) {
        if (!WaitFor(fd, POLLOUT, deadline)) {
            result.networkError = true;
            result.error = "timed out while sending";
            ::close(fd);
            return result;
        }
        // MSG_NOSIGNAL makes a connection closed by the other side an error here instead of a
        // SIGPIPE, which would by default end the process. A send may take only part of the
        // request, so `sent` moves on by what was accepted.
        ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) {
            result.networkError = true;
            result.error = std::string("cannot send: ") + std::strerror(errno);
            ::close(fd);
            return result;
        }
        sent += static_cast<size_t>(n);
    }

    // Only the status line matters.
    std::string answer;
    // The line may arrive in pieces, so reading goes on until its line break; the size limit stops
    // an answer that never sends one.
    while (answer.find("\r\n") == std::string::npos && answer.size() < 4096) {
        if (!WaitFor(fd, POLLIN, deadline)) {
            result.networkError = true;
            result.error = "timed out while waiting for the answer";
            ::close(fd);
            return result;
        }
        char buf[512];
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        // The end of the connection is not yet a failure: whatever arrived is judged below.
        if (n <= 0) break;
        answer.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);

    size_t end = answer.find("\r\n");
    std::string line = answer.substr(0, end);
    int status = 0;
    // In "HTTP/1.1 204 No Content" index 8 is the space and 9 to 11 are the digits, so status
    // grows 2, 20, 204.
    if (line.compare(0, 7, "HTTP/1.") == 0 && line.size() >= 12 && line[8] == ' ') {
        for (int i = 9; i < 12; ++i) {
            if (line[i] < '0' || line[i] > '9') {
                status = 0;
                break;
            }
            status = status * 10 + (line[i] - '0');
        }
    }
    if (status == 0) {
        result.networkError = true;
        result.error = answer.empty() ? "the connection closed without an answer" : "the answer is not HTTP";
        return result;
    }
    // A 301 sets neither error flag, yet Ok() still refuses it because it wants exactly 200.
    result.status = status;
    if (status >= 400) {
        result.httpError = true;
        result.error = "HTTP status " + std::to_string(status);
    }
    return result;
}

struct AsyncHttpHead::Shared {
    std::atomic<bool> done{false};
    std::mutex mutex;
    HttpResult result;
};

AsyncHttpHead::AsyncHttpHead(const std::string& url, double timeoutSeconds) : shared_(std::make_shared<Shared>()) {
#ifdef __EMSCRIPTEN__
    // No thread to wait on (and, in a browser, nothing that blocks): answered at once, seen
    // at the next poll like an answer that came back quickly.
    shared_->result = HttpHead(url, timeoutSeconds);
    shared_->done = true;
    return;
#endif
    // The thread holds copies of the arguments and its own reference to the shared block, so it
    // can outlive the AsyncHttpHead.
    std::thread([s = shared_, url, timeoutSeconds] {
        HttpResult r = HttpHead(url, timeoutSeconds);
        std::lock_guard<std::mutex> lock(s->mutex);
        s->result = std::move(r);
        // Set after the result is stored, so a caller that sees true finds the finished answer.
        s->done = true;
    }).detach();
}

bool AsyncHttpHead::Done() const { return shared_->done; }

HttpResult AsyncHttpHead::Result() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->result;
}

}  // namespace sdk
