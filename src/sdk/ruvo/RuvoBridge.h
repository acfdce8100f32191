#pragma once
// The maker's analytics library, a closed library reached through the phone platform's
// class bridge: static fields set and read, static methods called, on one class. This
// build has no such library; the installed implementation is a RuvoRecorder, which keeps
// every call in order (and writes it to a file when told), so the game's start and quit
// messages can be checked.
//
// The application id, key and secret are secrets: the recorder keeps that they were set,
// never their values.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/store/LineFile.h"

namespace sdk {

using RuvoArg = std::variant<std::string, int64_t>;

class IRuvoBridge {
public:
    static constexpr const char* kClassName = "com.norvelund.ruvoinit.RuvoSDKInit";

    virtual ~IRuvoBridge() = default;
    // The application object of the current activity, as the bridge names it.
    virtual std::string CurrentApplication() = 0;
    virtual void SetStaticObject(const std::string& field, const std::string& object) = 0;
    virtual void SetStaticLong(const std::string& field, int64_t value) = 0;
    virtual int64_t GetStaticLong(const std::string& field) = 0;
    virtual void SetStaticString(const std::string& field, const std::string& value) = 0;
    virtual void CallStatic(const std::string& method, const std::vector<RuvoArg>& args = {}) = 0;
};

class RuvoRecorder final : public IRuvoBridge {
public:
    struct Call {
        std::string kind;  // "set", "get", "call"
        std::string name;  // field or method
        std::vector<std::string> args;  // as text; secrets as "(hidden)"
    };

    std::string CurrentApplication() override { return "SnackyardApplication"; }
    void SetStaticObject(const std::string& field, const std::string& object) override;
    void SetStaticLong(const std::string& field, int64_t value) override;
    int64_t GetStaticLong(const std::string& field) override;
    void SetStaticString(const std::string& field, const std::string& value) override;
    void CallStatic(const std::string& method, const std::vector<RuvoArg>& args) override;

    // Appends each call as one JSON line to `path` from now on ("" stops).
    void WriteTo(const std::string& path) { file_.SetPath(path); }

    const std::vector<Call>& Calls() const { return calls_; }
    // "SetMsg(game_id,)", "PostMsg(10001,101)", "AppKey=(hidden)": the calls in order.
    std::vector<std::string> Lines() const;
    void Clear() { calls_.clear(); }

private:
    void Record(Call c);
    static bool IsSecret(const std::string& field);

    std::vector<Call> calls_;
    std::vector<std::pair<std::string, int64_t>> longs_;
    engine::LineFile file_;
    bool writeFailed_ = false;
};

struct RuvoBridge {
    static IRuvoBridge& Current();
    // nullptr puts a fresh RuvoRecorder back.
    static void Install(std::unique_ptr<IRuvoBridge> impl);
    static RuvoRecorder* Recorder();
};

}  // namespace sdk
