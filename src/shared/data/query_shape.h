#pragma once
// Which queries a recordset may edit: a plain SELECT of one table, whose rows are the table's own.
//
// A query that groups rows (GROUP BY, HAVING), combines selects (UNION, INTERSECT, EXCEPT), uses a
// window function, holds a sub-select, reads several tables or returns distinct rows has no one
// stored row behind each of its rows, so its recordset is read-only.
#include <QString>

namespace kld::data {

struct QueryShape {
    bool editable = false;
    QString readOnlyReason;     // why not, as the end of a sentence ("it groups rows")
    qsizetype columnsEnd = -1;  // where the list of result columns ends, when editable
};

QueryShape queryShape(const QString &sql);

// The query with the table's row id added as its last column (so that column numbers in ORDER BY
// keep their meaning); only for an editable shape.
QString withRowIdColumn(const QString &sql, const QueryShape &shape, const QString &alias);

} // namespace kld::data
