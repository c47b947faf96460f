#pragma once
// A recordset: the rows of one query held in memory, with a current row.
//
// Fields are found by name without regard to case, Null stays Null (an invalid QVariant), and the row
// count is known as soon as the query is open. A query on a single table can be edited: assign fields,
// then Update; AddNew starts a new row; Delete removes the current one. The connection the recordset
// was opened on is closed with it.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace kld::data {

class Connection;
class Recordset;

// A field of the current row, readable and assignable: rs["FullName"] = name.
class FieldRef {
public:
    FieldRef(Recordset &recordset, QString name) : m_recordset(recordset), m_name(std::move(name)) {}
    QVariant value() const;
    operator QVariant() const { return value(); }
    FieldRef &operator=(const QVariant &value);
    bool isNull() const { return value().isNull(); }

private:
    Recordset &m_recordset;
    QString m_name;
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset &&) noexcept;
    Recordset &operator=(Recordset &&) noexcept;

    // Runs the query with its ? parameters bound in order. Throws platform::RuntimeError: 3709 without a
    // connection, a query error when the database refuses the text.
    void Open(const QString &sql, std::shared_ptr<Connection> connection,
              const QVariantList &parameters = {});
    void Close();
    bool isOpen() const;

    int RecordCount() const;
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();

    QStringList fieldNames() const;
    QVariant value(const QString &field) const;
    void setValue(const QString &field, const QVariant &value);
    FieldRef operator[](const QString &field) { return FieldRef(*this, field); }

    void AddNew();
    // Writes the assigned fields. A changed row is written only while each assigned column still
    // holds what was read: when another connection changed one meanwhile (or deleted the row), it
    // throws RowNotFound and writes nothing, and the caller may read the row again and retry.
    void Update();
    void CancelUpdate();
    void Delete();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace kld::data
