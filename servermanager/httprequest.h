#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QPair>
#include <QString>
#include <QVector>

namespace LanHttpServer {

// One request as a connection received it. Handler threads get a copy of
// their own, so nothing in it refers back to the connection, which lives on
// the server thread and may end at any time.
struct Request
{
    QString method;
    QString target;
    QString version;
    // The fields as received, in order: names lower-cased, since HTTP
    // compares them without regard to case, values without the blanks
    // around them.
    QVector<QPair<QString, QString>> fields;
    QByteArray body;
    QHostAddress peerAddress;

    // The value of a field's first line; empty when there is none. Fields
    // that name one thing never come twice (the parser refuses them).
    QString header(const QString &name) const
    {
        const QPair<QString, QString> *field = find(name);
        return field ? field->second : QString();
    }
    bool hasHeader(const QString &name) const { return find(name) != nullptr; }

private:
    const QPair<QString, QString> *find(const QString &name) const
    {
        for (const auto &field : fields) {
            if (field.first.compare(name, Qt::CaseInsensitive) == 0)
                return &field;
        }
        return nullptr;
    }
};

} // namespace LanHttpServer
