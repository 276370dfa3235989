#pragma once

#include "TableCatalog.h"
#include "common/AppError.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <span>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A failure of the database engine: a Russian sentence (what failed, what happened to the data), then the
// engine's own text in parentheses. Thrown bare (the engine text alone) by the statements; the operation that
// knows what failed adds its sentence with DatabaseError::what().
class DatabaseError : public AppError {
public:
    DatabaseError(int code, QString engineText);
    DatabaseError(const QString& sentence, const DatabaseError& cause);
    int code() const { return m_code; }
    const QString& engineText() const { return m_engine; }
    // Why the engine refused, in Russian: "база данных занята другой программой" and the like; empty when the
    // engine's text says it best.
    QString cause() const;
    // what + ": " + cause() + "; " + fate + "." and the engine's text: «Курсы не сохранены: база данных занята
    // другой программой; в таблицу ничего не записано. (database is locked)».
    static DatabaseError explained(const QString& what, const QString& fate, const DatabaseError& e);
    // sentence + " (" + engine text + ")".
    static QString compose(const QString& sentence, const QString& engineText);

private:
    int m_code;
    QString m_engine;
};

// The one connection to the indicator database file.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    enum class Access { ReadWrite, ReadOnly };

    // Opens an existing Tarvel database in whatever journal mode it has; never creates one. For reading and
    // writing it fails on a file that cannot be changed, and a database made before some tables were added gains
    // them, empty, with nothing else changed; for reading only, every write fails in the engine and the file
    // stays as it is. Fails with a Russian message, the engine's text in parentheses.
    void open(const QString& path, Access access = Access::ReadWrite);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    bool isReadOnly() const { return m_readOnly; }
    // What a person is told once, and what every writing command gives as its reason, when the database is open
    // for reading only.
    static QString readOnlyNotice();
    QString path() const { return m_path; }

    // Makes a new database file with every table of the layout, in rollback-journal mode (a copy of the one file
    // is complete, and it works on a network share); refuses an existing file. `tables`: those of an earlier
    // layout, as an earlier version made them.
    static void create(const QString& path, std::span<const TableInfo> tables = Catalog::tables());

    void exec(const char* sql);
    sqlite3* handle() const { return m_db; }
    QString lastError() const;

    // The one way to write in a transaction: begun on construction, undone on leaving the scope unless commit()
    // succeeded. A transaction inside another is a savepoint of it: its commit keeps its writes for the outer
    // one's commit, its end without commit undoes only its own writes.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Throws when the engine refuses; the transaction then stays open, to be undone by the destructor.
        void commit();

    private:
        void undo() noexcept;
        Database& m_db;
        int m_level = 0;
        bool m_done = false;
    };

    bool inTransaction() const { return m_transactionDepth > 0; }

    static QString schemaSql(std::span<const TableInfo> tables = Catalog::tables());

private:
    // The engine's connection and the proof that the file is a Tarvel database; `immutable` reads a file that
    // nothing may change while it is open.
    void connect(const QString& path, Access access, bool immutable);
    void addMissingTables();

    sqlite3* m_db = nullptr;
    QString m_path;
    int m_transactionDepth = 0;
    bool m_readOnly = false;
};

// A prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(Database& db, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Keeps the bindings, so that a text's buffer is used again: every caller binds each parameter anew.
    void reset();
    void bindNull(int index);
    void bindInt(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString& text);
    // A short ASCII text (a date's yyyy-mm-dd) copied to the statement's own place for the parameter, which the
    // engine reads from there: no allocation per record. Longer texts are bound as bindText binds them.
    void bindShortText(int index, const char* text, int size);
    int parameterIndex(const char* name) const;
    // true while a row is available; throws on an engine error.
    bool step();
    // A column of the current row as text; null for an empty column.
    QString columnText(int column) const;
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    Database& m_db;
    sqlite3_stmt* m_stmt = nullptr;
    std::vector<std::array<char, 16>> m_shortTexts; // by parameter index - 1
};
