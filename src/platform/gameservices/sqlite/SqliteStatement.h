// SqliteStatement: one prepared statement of an open database. Values go in only through
// bound parameters, so no input ever becomes SQL text; the statement is reset after each
// run and finalized with the object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteStatement {
  public:
    SqliteStatement() = default;
    // Prepares `sql` (a constant of the caller); invalid() with error() set when it fails.
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return stmt_ != nullptr; }
    const std::string& error() const { return error_; }

    // Parameters are numbered from 1, as in SQL; each call clears the previous run first.
    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, std::string_view value);

    // Steps once: true while a row is there to read.
    bool Step();
    // Ends a run early (after reading the rows wanted), ready for the next.
    void Reset() { ResetIfDone(); }
    // Runs to the end; false (error() set) when the statement failed.
    bool Run();

    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;

  private:
    void ResetIfDone();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    bool running_ = false;
    std::string error_;
};

}  // namespace platform
