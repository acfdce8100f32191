#pragma once
// Whole-file writes that keep the frame smooth. A change made during a frame is kept in
// memory until the frame ends; then the newest contents of each file are handed to one
// writer thread, which does the (synced) write and the rename. So every change is still
// persisted in the frame it happens, a file gets at most one write per frame however often
// it changed, and a crash still leaves the old or the new file (Files::WriteAtomic).
// When the writer is still busy with an older version, the newer one replaces it in the
// queue: only the newest contents are ever written.
//
// A build without threads (SNACK_NO_THREADS, the web build) writes a frame's files on the
// calling thread at the frame's end instead, in the same order and through the same
// journal; Flush then has nothing to wait for.
//
// Outside a frame (start-up, tools, tests) Put writes before it returns, so the file is
// on disk when the call is done.
//
// Files that change in the same frame go to disk together: a journal holding all of
// them is written first, so a kill between the files is undone at the next start.
//
// Newest() gives the contents a reader must see: the pending ones, or the ones last
// written while the file on disk is still that write (another program replacing the
// file makes the reader go back to the disk).
//
// Flush() waits until everything is on disk: call it on pause, scene change and quit. It
// also runs when the process exits normally.
#include <functional>
#include <string>

#include "engine/store/Files.h"

namespace engine {

struct WriteBehind {
    struct Options {
        Files::Durability durability = Files::Durability::Atomic;
        // Files handed over together are written in rising order (the preference store
        // before the save file, so a kill between the two never pays a money pile twice).
        int order = 1;
        // Called (on the writer thread) with the reason when the write fails.
        std::function<void(const std::string& error)> onError;
    };

    static void Put(const std::string& path, std::string bytes, Options options);
    static bool Newest(const std::string& path, std::string& bytes);
    // Only contents not yet on disk (what Files::ReadAll returns in their place).
    static bool Pending(const std::string& path, std::string& bytes);
    static void Flush();

    // Called at the end of a frame, before the hand-over, for stores that collect a
    // frame's changes themselves (the preference store writes once a frame). Kept for
    // the life of the process. The hooks run only at the end of a frame that called
    // FrameEndDue (or Put), and on every Flush.
    static void AddFrameEndHook(std::function<void()> hook);
    // A store with a hook has something for this frame's end.
    static void FrameEndDue();
    // The end of a frame: runs the hooks and hands the frame's files to the writer. A frame
    // that changed nothing costs one atomic read: no lock, no copy of the hooks.
    static void EndFrame();
    // True while a frame is running or a Batch is open (changes wait for its end).
    static bool InFrame();

    // Input handled between frames (taps on the screen, the bot's taps) changes files like
    // a frame does: while a Batch is open, changes wait in memory and are handed to the
    // writer when the outermost Batch closes, instead of being written on the spot. Open one
    // around the input of a frame so a tap never waits for the disk.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Completed writes so far (all files), for tests and benchmarks.
    static long WritesDone();

    // Files handed over in one batch are first written together into
    // "<folder>/write-batch.journal"; a process killed while writing them leaves it behind.
    // This puts every file of such a journal back and removes it: the number of files put
    // back, 0 without a journal, -1 with the reason in `error` (a damaged journal is moved
    // aside). Call it while holding the folder's lock, before reading anything.
    static int RecoverJournal(const std::string& dir, std::string* error = nullptr);
};

}  // namespace engine
