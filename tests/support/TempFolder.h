#pragma once
// An empty folder of its own for a test, under the system's temporary folder, named so that
// test processes running side by side never share one.
#include <filesystem>
#include <string>

#include "support/ProcessTag.h"

namespace testsupport {

inline std::string FreshFolder(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("snack-" + name + "-" + ProcessTag());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

}  // namespace testsupport
