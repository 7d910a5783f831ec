#include "servermanager/filevalidators.h"

namespace LanHttpServer {

namespace {

// Whether a list of entity tags names the tag, a weak one (W/"x") as well as
// a strong one: the weak comparison is all a 304 needs (RFC 9110 §8.8.3.2).
// A tag may hold a comma, so the list is read tag by tag, not split.
bool listNames(const QByteArray &list, const QByteArray &tag)
{
    int at = 0;
    while (at < list.size()) {
        if (list.at(at) == ',' || list.at(at) == ' ' || list.at(at) == '\t') {
            ++at;
            continue;
        }
        if (list.mid(at, 2) == "W/")
            at += 2;
        const int close = list.indexOf('"', at + 1);
        if (at >= list.size() || list.at(at) != '"' || close < 0)
            return false;
        if (list.mid(at, close - at + 1) == tag)
            return true;
        at = close + 1;
    }
    return false;
}

} // namespace

FileValidators FileValidators::of(qint64 modifiedSecsSinceEpoch, qint64 size)
{
    FileValidators validators;
    validators.etag = '"' + QByteArray::number(modifiedSecsSinceEpoch, 16) + '-' + QByteArray::number(size, 16) + '"';
    validators.lastModified = httpDate(modifiedSecsSinceEpoch);
    return validators;
}

bool FileValidators::ifRangeHolds(const QString &ifRange) const
{
    const QByteArray value = ifRange.trimmed().toLatin1();
    if (value.isEmpty())
        return true;
    // An entity tag begins with a quote (or W/ for a weak one, which HTTP
    // never lets stand for a range); anything else is a date.
    if (value.startsWith('"') || value.startsWith("W/"))
        return value == etag;
    return value == lastModified;
}

bool FileValidators::unchangedFor(const QString &ifNoneMatch, const QString &ifModifiedSince) const
{
    const QByteArray tags = ifNoneMatch.trimmed().toLatin1();
    if (!tags.isEmpty())
        return tags == "*" || listNames(tags, etag);
    return !ifModifiedSince.isEmpty() && ifModifiedSince.trimmed().toLatin1() == lastModified;
}

} // namespace LanHttpServer
