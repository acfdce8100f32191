#pragma once
// A fresh persistent data folder per test, with the preference store reloaded from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <string>

#include "engine/store/Files.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/WriteBehind.h"
#include "support/Platform.h"

namespace testsupport {

class TempDataDir {
public:
    TempDataDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : "state";
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps two test runs at once (two checkouts) apart.
        name += "_" + testsupport::ProcessTag();
        path = (std::filesystem::temp_directory_path() / ("snack-state-" + name)).string();
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
        engine::Files::SetPersistentDataPath(path);
        engine::PlayerPrefs::Reload();
    }
    ~TempDataDir() {
        engine::WriteBehind::Flush();  // nothing may land in the folder once it is gone
        engine::Files::SetBeforeRenameHook(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        engine::PlayerPrefs::Reload();
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    // Files in the folder whose name starts with `prefix`.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(path))
            if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path().string());
        return out;
    }

    std::string path;
};

}  // namespace testsupport
