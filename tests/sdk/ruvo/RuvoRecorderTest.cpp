// The recorder that stands in for the maker's analytics library keeps the calls in order
// and never the application's id, key or secret.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "sdk/ruvo/RuvoBridge.h"

TEST(RuvoRecorder, KeepsCallsInOrderAndHidesTheSecrets) {
    auto path = std::filesystem::temp_directory_path() / "snack-sdkads-ruvo.jsonl";
    std::filesystem::remove(path);
    sdk::RuvoRecorder r;
    r.WriteTo(path.string());
    r.SetStaticLong("AppId", 987654321);
    r.SetStaticString("AppKey", "key-123");
    r.SetStaticString("AppSecret", "secret-456");
    EXPECT_EQ(r.GetStaticLong("AppId"), 987654321);  // read back as the library would
    r.CallStatic("SetMsg", {std::string("pack_name"), std::string("com.snackyard.game")});
    r.CallStatic("SetMsgInt", {std::string("client_time"), int64_t{1767268800}});
    r.CallStatic("PostMsg", {std::string("10001"), std::string("101")});
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{"AppId=(hidden)", "AppKey=(hidden)", "AppSecret=(hidden)", "AppId?",
                                                   "SetMsg(pack_name,com.snackyard.game)",
                                                   "SetMsgInt(client_time,1767268800)", "PostMsg(10001,101)"}));
    std::stringstream file;
    file << std::ifstream(path).rdbuf();
    for (const char* secret : {"987654321", "key-123", "secret-456"})
        EXPECT_EQ(file.str().find(secret), std::string::npos) << secret;
    EXPECT_NE(file.str().find("PostMsg"), std::string::npos);
    std::filesystem::remove(path);
}
