/*
 * Records each set, get and call on the bridge in order, in memory and, when a file is set, as
 * JSON lines. Long values are also stored so that a get can return them. The long and string
 * setters swap the value of a field named by IsSecret for a placeholder before Record sees it,
 * which keeps it out of both places. Lines renders the record as short texts.
 */
#include "sdk/ruvo/RuvoBridge.h"


#include <nlohmann/json.hpp>

#include "engine/log/Log.h"

namespace sdk {

// Matches the whole name, case included; another field whose value must stay out of the record has
// to be added here.
bool RuvoRecorder::IsSecret(const std::string& field) {
    return field == "AppId" || field == "AppKey" || field == "AppSecret";
}

void RuvoRecorder::Record(Call c) {
    if (!file_.path().empty() && !writeFailed_) {
        nlohmann::json line{{"kind", c.kind}, {"name", c.name}, {"args", c.args}};
        std::string error;
        if (!file_.Append(line.dump(), &error)) {
            writeFailed_ = true;  // said once; the calls are still kept in memory
            engine::Log::ProgramError("analytics library recorder: cannot write " + file_.path() + " (" + error + ")");
        }
    }
    // Moved last, because the JSON line above still reads the call.
    calls_.push_back(std::move(c));
}

void RuvoRecorder::SetStaticObject(const std::string& field, const std::string& object) {
    Record({"set", field, {object}});
}

void RuvoRecorder::SetStaticLong(const std::string& field, int64_t value) {
    for (auto& [name, v] : longs_)
        if (name == field) {
            // The real value is kept even when the record says "(hidden)", so GetStaticLong still
            // returns it.
            v = value;
            Record({"set", field, {IsSecret(field) ? "(hidden)" : std::to_string(value)}});
            return;
        }
    longs_.emplace_back(field, value);
    Record({"set", field, {IsSecret(field) ? "(hidden)" : std::to_string(value)}});
}

int64_t RuvoRecorder::GetStaticLong(const std::string& field) {
    // The read is recorded even when the field was never set; it then gives 0, the same as a field
    // set to 0.
    Record({"get", field, {}});
    for (auto& [name, v] : longs_)
        if (name == field) return v;
    return 0;
}

void RuvoRecorder::SetStaticString(const std::string& field, const std::string& value) {
    Record({"set", field, {IsSecret(field) ? "(hidden)" : value}});
}

void RuvoRecorder::CallStatic(const std::string& method, const std::vector<RuvoArg>& args) {
    // Numbers become decimal text, so the record does not tell 5 from "5".
    Call c{"call", method, {}};
    for (const RuvoArg& a : args)
        c.args.push_back(std::holds_alternative<std::string>(a) ? std::get<std::string>(a)
                                                                 : std::to_string(std::get<int64_t>(a)));
    Record(std::move(c));
}

std::vector<std::string> RuvoRecorder::Lines() const {
    std::vector<std::string> out;
    for (const Call& c : calls_) {
        // The three forms look like "Level=3", "Level?" and "Start(a,3)".
        if (c.kind == "set") {
            out.push_back(c.name + "=" + (c.args.empty() ? "" : c.args[0]));
        } else if (c.kind == "get") {
            out.push_back(c.name + "?");
        } else {
            std::string s = c.name + "(";
            for (size_t i = 0; i < c.args.size(); ++i) s += (i ? "," : "") + c.args[i];
            out.push_back(s + ")");
        }
    }
    return out;
}

namespace {
std::unique_ptr<IRuvoBridge>& Slot() {
    static std::unique_ptr<IRuvoBridge> impl = std::make_unique<RuvoRecorder>();
    return impl;
}
}  // namespace

IRuvoBridge& RuvoBridge::Current() { return *Slot(); }
void RuvoBridge::Install(std::unique_ptr<IRuvoBridge> impl) {
    // A replaced recorder is destroyed with its calls, so pointers from Recorder() end here too.
    Slot() = impl ? std::move(impl) : std::make_unique<RuvoRecorder>();
}
RuvoRecorder* RuvoBridge::Recorder() { return dynamic_cast<RuvoRecorder*>(Slot().get()); }

}  // namespace sdk
