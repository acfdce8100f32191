#pragma once
// The outside services as the programs of this build have them: analytics kept in memory
// and written as JSON lines to "analytics.jsonl" in the data folder, with the remote
// configs of assets/settings/remote-config.json; the maker's library calls recorded to
// "ruvo-calls.jsonl" there; a fresh simulated ad network. Call once the data folder is
// chosen, before the first scene. Problems (a file that cannot be read) go to
// standard error whatever the log switch says; the game plays on with the defaults.
namespace sdk {

struct LocalServiceOptions {
    // Simulated advertisements close on their own at the end of their countdown (the
    // headless runner, autoplay); otherwise the player closes them.
    bool autoCloseAds = true;
};

void UseLocalServices(const LocalServiceOptions& options);

}  // namespace sdk
