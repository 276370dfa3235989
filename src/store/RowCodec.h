#pragma once

#include "TableCatalog.h"

#include <QVariant>

struct RegionalSettings;
class Statement;
struct sqlite3_stmt;

// How a column's value is written to a statement and read back from a row: dates as yyyy-mm-dd text, the other
// kinds as the engine's own. An invalid QVariant is NULL both ways.
void bindColumn(Statement& st, int index, ColumnType type, const QVariant& v);
// A value the column's kind cannot hold (a date that is not yyyy-mm-dd, text in a date column) reads as NULL.
QVariant readColumn(sqlite3_stmt* st, int index, ColumnType type);
// A value as the grid and the messages show it, in the regional formats; empty for NULL.
QString formatColumn(ColumnType type, const QVariant& v, const RegionalSettings& regional);
