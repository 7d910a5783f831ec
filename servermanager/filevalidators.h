#pragma once

#include "servermanager/httpresponse.h"

#include <QByteArray>
#include <QString>

namespace LanHttpServer {

// What tells one version of a served file from another: its entity tag and
// its modification time, written exactly as nginx writes them for the same
// file (ETag "<mtime>-<size>" in lower-case hexadecimal, Last-Modified as an
// HTTP date). A client that resumes a download with the entity tag that
// either server gave it is then answered alike by both; a date is held only
// when it is written exactly as ours, where nginx would also read it in the
// older date formats.
struct FileValidators
{
    QByteArray etag;
    QByteArray lastModified;

    static FileValidators of(qint64 modifiedSecsSinceEpoch, qint64 size);

    // Whether an If-Range value names this version of the file: an entity
    // tag equal to ours (a weak one never is), or exactly our date.
    bool ifRangeHolds(const QString &ifRange) const;

    // Whether a conditional request finds the file as the client holds it,
    // to be answered 304 without the body (RFC 9110 §13.2.2). If-None-Match,
    // when there is one, decides alone: our tag among those it lists, by
    // weak comparison, or "*". Otherwise If-Modified-Since must be exactly
    // our date, as nginx's default ("if_modified_since exact") has it.
    bool unchangedFor(const QString &ifNoneMatch, const QString &ifModifiedSince) const;

    // ETag and Last-Modified, for a reply head.
    Fields fields() const { return {{"ETag", etag}, {"Last-Modified", lastModified}}; }
};

} // namespace LanHttpServer
