#include "engine/store/WriteBehind.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>
#if !SNACK_NO_THREADS
#include <thread>
#endif

#include "engine/core/World.h"

namespace engine {

namespace {

namespace fs = std::filesystem;
using Stamp = Files::Stamp;

// Version 2 names the files by their names alone; version 1 held their paths as the
// program spelled them, taken while they still lead into the folder.
constexpr const char* kJournalHeader = "snackyard-journal 2\n";
constexpr const char* kJournalHeaderV1 = "snackyard-journal 1\n";

std::string JournalPath(const std::string& dir) { return (dir.empty() ? std::string(".") : dir) + "/write-batch.journal"; }

bool StampOf(const std::string& path, Stamp& out) { return Files::StampOf(path, out); }

struct Item {
    std::string bytes;
    WriteBehind::Options options;
    long seq = 0;  // order of the first change in its batch, to keep equal orders stable
};

struct Written {
    std::string bytes;
    Stamp stamp;
};

class Writer {
public:
    static Writer& Get() {
        // Never destroyed: the exit handler below flushes it, and detached statics must
        // not go away under a thread still writing.
        static Writer* w = new Writer;
        return *w;
    }

    void Frame(const std::string& path, std::string bytes, WriteBehind::Options options) {
        std::lock_guard<std::mutex> l(m_);
        auto [it, fresh] = frame_.try_emplace(path);
        if (fresh) it->second.seq = ++seq_;
        it->second.bytes = std::move(bytes);
        it->second.options = std::move(options);
        frameFiles_.store(true, std::memory_order_release);
    }

    // What a frame's end has to do, read without the lock (most frames change nothing):
    // files of the frame to hand over, and stores with a hook that changed.
    bool HasFrameFiles() const { return frameFiles_.load(std::memory_order_acquire); }
    void MarkHooksDue() { hooksDue_.store(true, std::memory_order_release); }
    bool TakeHooksDue() {
        return hooksDue_.load(std::memory_order_acquire) && hooksDue_.exchange(false, std::memory_order_acq_rel);
    }

    // Moves the frame's files to the writer's queue (newest replaces queued).
    void HandOver() {
        std::unique_lock<std::mutex> l(m_);
        HandOverLocked(l);
    }

    // Writes on the calling thread (no hand-over to wake up), after everything older.
    void PutNow(const std::string& path, std::string bytes, WriteBehind::Options options) {
        std::unique_lock<std::mutex> l(m_);
        // A change of the same file still waiting for its frame's end is older than this one.
        frame_.erase(path);
        HandOverLocked(l);
        queued_.erase(path);
        if (!queued_.empty()) {  // older files first, without waiting for a poll
            cv_.notify_all();
#if !SNACK_NO_THREADS
            WakeLooker();
#endif
        }
        idle_.wait(l, [&] { return queued_.empty() && !busy_; });
        Item item;
        item.bytes = std::move(bytes);
        item.options = std::move(options);
        if (!keptJournal_.empty()) {
            // A batch that did not get through is still to be finished: this write joins it.
            item.seq = ++seq_;
            queued_[path] = std::move(item);
            WriteBatch(l);
        } else {
            busy_ = true;
            inFlight_[path] = item.bytes;
            WriteOne(l, path, item);
            busy_ = false;
        }
        idle_.notify_all();
        cv_.notify_all();
    }

    void Flush() {
        std::unique_lock<std::mutex> l(m_);
        HandOverLocked(l);
        if (queued_.empty() && !busy_) return;
        cv_.notify_all();
#if !SNACK_NO_THREADS
        WakeLooker();
#endif
        idle_.wait(l, [&] { return queued_.empty() && !busy_; });
    }

    bool Pending(const std::string& path, std::string& out) {
        std::lock_guard<std::mutex> l(m_);
        return PendingLocked(path, out);
    }

    bool Newest(const std::string& path, std::string& out) {
        std::lock_guard<std::mutex> l(m_);
        if (PendingLocked(path, out)) return true;
        auto it = written_.find(path);
        if (it == written_.end()) return false;
        Stamp now;
        if (!StampOf(path, now) || !(now == it->second.stamp)) {
            written_.erase(it);
            return false;
        }
        out = it->second.bytes;
        return true;
    }

    void AddHook(std::function<void()> hook) {
        std::lock_guard<std::mutex> l(m_);
        hooks_.push_back(std::move(hook));
    }
    std::vector<std::function<void()>> Hooks() {
        std::lock_guard<std::mutex> l(m_);
        return hooks_;
    }

    long writes() const { return writes_; }

private:
    bool PendingLocked(const std::string& path, std::string& out) {
        if (frame_.empty() && queued_.empty() && inFlight_.empty() && retry_.empty()) return false;
        if (auto it = frame_.find(path); it != frame_.end()) return out = it->second.bytes, true;
        if (auto it = queued_.find(path); it != queued_.end()) return out = it->second.bytes, true;
        if (auto it = inFlight_.find(path); it != inFlight_.end()) return out = it->second, true;
        if (auto it = retry_.find(path); it != retry_.end()) return out = it->second.bytes, true;
        return false;
    }

    void HandOverLocked(std::unique_lock<std::mutex>& l) {
        frameFiles_.store(false, std::memory_order_release);
        if (frame_.empty()) return;
        for (auto& [path, item] : frame_) queued_[path] = std::move(item);
        frame_.clear();
        work_.store(true, std::memory_order_release);
        StartLocked();
#if SNACK_NO_THREADS
        // No writer thread: the batch is written here and now, the same way it would be.
        // A write's error handler that hands over more files from inside it finds busy_ set;
        // what it queued is written right after.
        if (busy_) return;
        while (!queued_.empty()) WriteBatch(l);
        idle_.notify_all();
#else
        (void)l;
        // A writer still looking for work finds it within a poll; only a sleeping one is
        // woken, which costs the frame far more than the hand-over itself.
        if (asleep_) cv_.notify_all();
#endif
    }

    // The journal names each file relative to the folder it sits in (the file's own name),
    // so it still applies when the folder is reached by another spelling ("./d", a
    // relative or an absolute path) or has been moved or copied since.
    // `replacing` (a journal kept from a batch that did not get through) makes one even for
    // a single file, so the kept one is replaced rather than left to undo newer writes.
    static std::string WriteJournal(const std::vector<std::pair<std::string, Item>>& batch, bool replacing,
                                    std::string* error) {
        const fs::path folder = fs::path(batch.front().first).parent_path();
        std::string bytes = kJournalHeader;
        Files::Durability d = Files::Durability::Atomic;
        int files = 0;
        for (const auto& [path, item] : batch) {
            const fs::path p(path);
            if (p.parent_path() != folder) continue;  // only this folder's files are put back
            const std::string name = p.filename().string();
            bytes += std::to_string(name.size()) + " " + std::to_string(item.bytes.size()) + "\n" + name + item.bytes;
            if (item.options.durability == Files::Durability::Synced) d = Files::Durability::Synced;
            ++files;
        }
        if (files < (replacing ? 1 : 2)) return std::string();
        const std::string file = JournalPath(folder.string());
        return Files::WriteAtomic(file, bytes, error, d) ? file : std::string();
    }

    // Writes one file with the lock released meanwhile; `path` is in inFlight_. False when
    // the write failed (its error handler has been told); the bytes are then still in `item`.
    bool WriteOne(std::unique_lock<std::mutex>& l, const std::string& path, Item& item) {
        l.unlock();
        std::string error;
        bool ok = Files::WriteAtomic(path, item.bytes, &error, item.options.durability);
        Stamp stamp;
        bool stamped = ok && StampOf(path, stamp);
        if (!ok && item.options.onError) item.options.onError(error);
        l.lock();
        inFlight_.erase(path);
        ++writes_;
        // A newer version queued meanwhile stays the newest; otherwise remember this one.
        if (stamped)
            written_[path] = Written{std::move(item.bytes), stamp};
        else
            written_.erase(path);
        return ok;
    }

    void StartLocked() {
        if (started_) return;
        started_ = true;
#if !SNACK_NO_THREADS
        std::thread([this] { Run(); }).detach();
#endif
        std::atexit([] { Writer::Get().Flush(); });
    }

#if !SNACK_NO_THREADS
    // Waits for a batch. A game saves several times a second, and waking a sleeping thread
    // is dear on some machines (up to a sixth of a frame's logic budget on a virtual one),
    // so after its last write the writer keeps looking for work every few milliseconds for
    // a while, and only then sleeps until it is woken.
    //
    // While it looks it reads a flag, not the lock every frame's end takes: a writer that only
    // looks (and may lose its processor right then on a busy machine) never holds up a frame.
    void AwaitWork(std::unique_lock<std::mutex>& l) {
        const auto ready = [&] { return !queued_.empty() && !busy_; };
        int polls = 0;
        while (!ready() && !busy_ && polls < kLingerPolls) {
            l.unlock();
            {
                std::unique_lock<std::mutex> w(lookM_);
                for (; polls < kLingerPolls && !work_.load(std::memory_order_acquire); ++polls) look_.wait_for(w, kPoll);
            }
            l.lock();
            // Handed over and taken back by a write on the spot: look on.
            if (queued_.empty()) work_.store(false, std::memory_order_release);
        }
        if (ready()) return;
        asleep_ = true;
        cv_.wait(l, ready);
        asleep_ = false;
    }

    // Wakes a writer that looks for work, without waiting for its next look.
    void WakeLooker() {
        std::lock_guard<std::mutex> w(lookM_);
        look_.notify_all();
    }
#endif

    // Writes everything queued now as one batch, in its order; busy_ meanwhile, so no
    // other batch and no write on the spot starts before its journal is gone.
    void WriteBatch(std::unique_lock<std::mutex>& l) {
        std::vector<std::pair<std::string, Item>> batch(std::make_move_iterator(queued_.begin()),
                                                        std::make_move_iterator(queued_.end()));
        queued_.clear();
        work_.store(false, std::memory_order_release);
        // Files of a batch that did not get through go again, unless this batch has newer.
        for (auto& retried : retry_)
            if (std::none_of(batch.begin(), batch.end(), [&](const auto& b) { return b.first == retried.first; }))
                batch.emplace_back(retried.first, std::move(retried.second));
        retry_.clear();
        std::sort(batch.begin(), batch.end(), [](const auto& a, const auto& b) {
            return a.second.options.order != b.second.options.order ? a.second.options.order < b.second.options.order
                                                                    : a.second.seq < b.second.seq;
        });
        busy_ = true;
        for (auto& [path, item] : batch) inFlight_[path] = item.bytes;
        // Files that changed together (a pile collected: its count and the money) are
        // first written together into one journal, so a kill between them is undone
        // at the next start (RecoverJournal) instead of losing or doubling the step.
        //
        // When one of them cannot be written (a full disk, say), the journal stays: the next
        // start puts the pair back together from it. The files that failed go again with the
        // next batch, which journals even a single file until one gets through whole, so that
        // the kept journal never undoes a newer write.
        std::string journal, error;
        const bool replacing = !keptJournal_.empty();
        if (batch.size() > 1 || replacing) {
            l.unlock();
            journal = WriteJournal(batch, replacing, &error);
            l.lock();
        }
        if (replacing && journal.empty()) {
            // The kept journal could not be replaced: writing the files now would leave it
            // to undo them at the next start. They wait, still the newest, for the next batch.
            std::vector<std::function<void(const std::string&)>> tell;
            for (auto& [path, item] : batch) {
                inFlight_.erase(path);
                if (item.options.onError) tell.push_back(item.options.onError);
                retry_[path] = std::move(item);
            }
            l.unlock();
            for (auto& onError : tell) onError(error);
            l.lock();
            busy_ = false;
            return;
        }
        bool whole = true;
        for (auto& [path, item] : batch)
            if (!WriteOne(l, path, item) && !journal.empty()) {
                whole = false;
                retry_[path] = std::move(item);
            }
        if (!journal.empty() && whole) {
            // Removing a file can take milliseconds; every frame's end takes this lock.
            l.unlock();
            ::unlink(journal.c_str());
            l.lock();
            if (journal == keptJournal_) keptJournal_.clear();
        } else if (!journal.empty()) {
            keptJournal_ = journal;
        }
        busy_ = false;
    }

#if !SNACK_NO_THREADS
    void Run() {
        std::unique_lock<std::mutex> l(m_);
        for (;;) {
            AwaitWork(l);
            WriteBatch(l);
            if (queued_.empty()) idle_.notify_all();
        }
    }
#endif

    std::mutex m_;
    std::condition_variable cv_, idle_;
    std::atomic<bool> frameFiles_{false};  // frame_ is not empty
    std::atomic<bool> work_{false};        // queued_ is not empty (what a looking writer reads)
    std::mutex lookM_;                     // only for the looking writer's timed wait
    std::condition_variable look_;
    std::atomic<bool> hooksDue_{false};
    std::map<std::string, Item> frame_, queued_;
    std::map<std::string, std::string> inFlight_;
    std::map<std::string, Written> written_;
    std::map<std::string, Item> retry_;  // failed writes of a journaled batch, to go again
    std::string keptJournal_;            // that batch's journal, left for the next start
    std::vector<std::function<void()>> hooks_;
#if !SNACK_NO_THREADS
    static constexpr std::chrono::milliseconds kPoll{4};
    static constexpr int kLingerPolls = 250;  // a second
    bool asleep_ = false;  // in the untimed wait: a hand-over must wake it
#endif
    bool started_ = false;
    bool busy_ = false;
    long seq_ = 0;
    long writes_ = 0;
};

// Ends the frame's writes; one per world, made by the first change in a frame.
class StoreFrameEnd final : public WorldSystem {
public:
    explicit StoreFrameEnd(World& w) : WorldSystem(w) {}
    ~StoreFrameEnd() override { WriteBehind::EndFrame(); }
    void EndOfFrame() override { WriteBehind::EndFrame(); }
};

}  // namespace

namespace {
int g_batches = 0;  // open Batch scopes (main thread)
bool InStep() {
    World* w = World::Current();
    return w && w->InStep();
}
}  // namespace

bool WriteBehind::InFrame() { return g_batches > 0 || InStep(); }

WriteBehind::Batch::Batch() { ++g_batches; }

WriteBehind::Batch::~Batch() {
    // A frame that ran inside the batch has handed over its own changes at its end.
    if (--g_batches == 0 && !InStep()) EndFrame();
}

void WriteBehind::Put(const std::string& path, std::string bytes, Options options) {
    if (InStep()) World::Current()->Get<StoreFrameEnd>();  // the frame hands it over at its end
    if (InFrame()) {
        Writer::Get().Frame(path, std::move(bytes), std::move(options));
        return;
    }
    Writer::Get().PutNow(path, std::move(bytes), std::move(options));
}

bool WriteBehind::Newest(const std::string& path, std::string& bytes) { return Writer::Get().Newest(path, bytes); }
bool WriteBehind::Pending(const std::string& path, std::string& bytes) { return Writer::Get().Pending(path, bytes); }

void WriteBehind::Flush() {
    for (auto& hook : Writer::Get().Hooks()) hook();
    Writer::Get().Flush();
}

void WriteBehind::AddFrameEndHook(std::function<void()> hook) { Writer::Get().AddHook(std::move(hook)); }

void WriteBehind::EndFrame() {
    Writer& w = Writer::Get();
    if (w.TakeHooksDue())
        for (auto& hook : w.Hooks()) hook();
    if (w.HasFrameFiles()) w.HandOver();
}

void WriteBehind::FrameEndDue() {
    // A frame that changes only such a store still needs its end, like one that Puts.
    if (InStep()) World::Current()->Get<StoreFrameEnd>();
    Writer::Get().MarkHooksDue();
}

long WriteBehind::WritesDone() { return Writer::Get().writes(); }

int WriteBehind::RecoverJournal(const std::string& dir, std::string* error) {
    const std::string file = JournalPath(dir);
    std::string bytes, why;
    Files::ReadFailure failure = Files::ReadFailure::None;
    if (!Files::ReadAll(file, bytes, &why, Files::kReadLimit, &failure)) {
        if (failure == Files::ReadFailure::Missing) return 0;
        if (error) *error = why;
        return -1;
    }
    // Header, then per file "<path length> <contents length>\n<path><contents>".
    struct Entry {
        std::string path, contents;
    };
    std::vector<Entry> entries;
    const std::string header = kJournalHeader, headerV1 = kJournalHeaderV1;
    const bool v1 = bytes.compare(0, headerV1.size(), headerV1) == 0;
    bool ok = v1 || bytes.compare(0, header.size(), header) == 0;
    size_t at = header.size();
    while (ok && at < bytes.size()) {
        size_t nl = bytes.find('\n', at);
        unsigned long long pathLen = 0, len = 0;
        ok = nl != std::string::npos && std::sscanf(bytes.substr(at, nl - at).c_str(), "%llu %llu", &pathLen, &len) == 2 &&
             pathLen > 0 && nl + 1 + pathLen + len <= bytes.size();
        if (!ok) break;
        std::string name = bytes.substr(nl + 1, pathLen);
        if (v1) {
            // A path as spelled then: it must still lead into this folder.
            std::error_code ec;
            const fs::path p(name);
            ok = fs::path(p).parent_path() == fs::path(dir) || fs::equivalent(p.parent_path(), dir, ec);
            name = p.filename().string();
        }
        // Only files of this folder are ever put back: a bare file name.
        ok = ok && !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
             name.find('\0') == std::string::npos;
        entries.push_back(Entry{dir + "/" + name, bytes.substr(nl + 1 + pathLen, len)});
        at = nl + 1 + pathLen + len;
    }
    if (!ok || entries.empty()) {
        std::string aside = Files::MoveAside(file);
        if (error) *error = file + " is damaged" + (aside.empty() ? "" : "; kept as " + aside);
        return -1;
    }
    for (const Entry& e : entries)
        if (!Files::WriteAtomic(e.path, e.contents, &why, Files::Durability::Synced)) {
            if (error) *error = why;
            return -1;
        }
    ::unlink(file.c_str());
    return static_cast<int>(entries.size());
}

}  // namespace engine
