#pragma once
// The connectivity check's one request: an HTTP HEAD to a configured address, over a
// plain socket, with a time-out covering the whole exchange. Without a network it fails
// cleanly (a network error with the reason), never hangs past the time-out.
//
// Only "http://host[:port][/path]" addresses are understood; anything else is a network
// error that names the problem. The address itself is a setting and is never logged.
#include <memory>
#include <string>

namespace sdk {

struct HttpResult {
    bool networkError = false;  // no answer: bad address, no route, refused, timed out
    bool httpError = false;     // an answer with a status of 400 or more
    int status = 0;             // the answer's status code, 0 without one
    std::string error;          // what went wrong, without the address
    // The check passes exactly on a clean 200.
    bool Ok() const { return !networkError && !httpError && status == 200; }
};

// Blocking: sends the request and waits for the status line, at most `timeoutSeconds`.
HttpResult HttpHead(const std::string& url, double timeoutSeconds);

// The same on a thread of its own; poll Done() once a frame. The thread owns what it
// uses, so dropping the request while it runs is safe.
class AsyncHttpHead {
public:
    AsyncHttpHead(const std::string& url, double timeoutSeconds);
    bool Done() const;
    // Valid once Done().
    HttpResult Result() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace sdk
