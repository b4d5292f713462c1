#pragma once
// Scratch folders and hand-made store files for the store tests.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "support/scratch_dir.hpp"

namespace tv::test {

/// Builds a database at `file` by running `statements` through SQLite itself (rollback journal,
/// so the result is one self-contained file).
inline void makeDatabase(const std::filesystem::path& file,
                         std::initializer_list<std::string_view> statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    for (std::string_view sql : statements) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    ASSERT_EQ(sqlite3_close(db), SQLITE_OK);
}

/// The table layout the store itself creates.
inline constexpr std::string_view kPrefsTable =
    "CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY, value INTEGER NOT NULL) WITHOUT ROWID";

/// Collects log lines from a store.
struct LogLines {
    std::vector<std::string> lines;
    auto sink() {
        return [this](const std::string& line) { lines.push_back(line); };
    }
    std::string joined() const {
        std::string all;
        for (const std::string& line : lines) {
            all += line + "\n";
        }
        return all;
    }
};

}  // namespace tv::test
