/*
 * Wraps SQLite's prepare, bind, step, reset and finalize so that one statement can be run many
 * times. The methods share running_: Step sets it, the end of a run clears it, and Bind and Run
 * check it before they start. A caller binds, then steps and reads columns while rows come, or
 * calls Run when it wants none.
 */
#include "platform/gameservices/sqlite/SqliteStatement.h"

#include <sqlite3.h>

#include <utility>

namespace platform {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
        SQLITE_OK) {
        // Copied before any further SQLite call, which could replace the connection's message.
        error_ = sqlite3_errmsg(db);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_),
      stmt_(std::exchange(other.stmt_, nullptr)),
      running_(other.running_),
      error_(std::move(other.error_)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The old statement must go before stmt_ is overwritten, or it would leak.
        sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = std::exchange(other.stmt_, nullptr);
        running_ = other.running_;
        error_ = std::move(other.error_);
    }
    return *this;
}

void SqliteStatement::ResetIfDone() {
    if (running_) {
        sqlite3_reset(stmt_);
        running_ = false;
    }
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    // SQLite refuses to bind to a statement that is mid-run. A reset keeps the other parameters'
    // values.
    ResetIfDone();
    sqlite3_bind_int64(stmt_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    ResetIfDone();
    sqlite3_bind_double(stmt_, index, value);
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view value) {
    ResetIfDone();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end before the statement runs.
    sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return *this;
}

bool SqliteStatement::Step() {
    if (!stmt_)
        return false;
    if (!running_)
        error_.clear();
    running_ = true;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        error_ = sqlite3_errmsg(db_);
    // Done or failed, the run ends here, so another Step would start the query over.
    sqlite3_reset(stmt_);
    running_ = false;
    return false;
}

bool SqliteStatement::Run() {
    if (!stmt_)
        return false;
    ResetIfDone();
    error_.clear();
    while (Step()) {
    }
    return error_.empty();
}

int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::Real(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::Text(int column) const {
    // Null for an SQL NULL, which becomes an empty string. The byte count is asked for after the
    // text, as the conversion can change it.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
}

}  // namespace platform
