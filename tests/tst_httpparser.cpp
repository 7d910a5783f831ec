// The embedded server's pure pieces, byte for byte: request parsing and its
// limits, byte ranges and reading the headset's requests.
#include "common/httpedgecases.h"
#include "common/testenv.h"

#include "servermanager/byterange.h"
#include "servermanager/filevalidators.h"
#include "servermanager/headsetrequest.h"
#include "servermanager/httpparser.h"

#include <QTest>

#include <limits>

using namespace LanHttpServer;

// The two enums are registered with Qt's metatype system, which QTest::addColumn and QFETCH need
// for any column type; headsetRequests_data keeps a HeadsetRequest::Kind column.
Q_DECLARE_METATYPE(ParseResult::Status)
Q_DECLARE_METATYPE(HeadsetRequest::Kind)

namespace {

// What is sent of a file of the given size: "206 a-b[,c-d...]" (the parts,
// in the order sent), "200" for the whole file, "416".
QString answerText(const ByteRange &range, qint64 size)
{
    // answerFor is asked what would be sent of a file of `size` bytes. Only WholeFile and
    // NotSatisfiable turn into text without parts. Every other kind, Parts and WholeAsRange alike,
    // falls through to the "206" form. That is why a missing Range header reads as "206 0-999" in
    // the tables below, not "200".
    const ByteRange::Answer got = range.answerFor(size);
    if (got.kind == ByteRange::Answer::WholeFile || got.kind == ByteRange::Answer::NotSatisfiable)
        return got.kind == ByteRange::Answer::WholeFile ? "200" : "416";
    // Each Span is inclusive at both ends: a span from 100 to 199 prints "100-199". Spans are
    // joined by commas without blanks, so two parts read "206 0-1,5-6".
    QStringList parts;
    for (const ByteRange::Span &part : got.parts)
        parts << QStringLiteral("%1-%2").arg(part.first).arg(part.last);
    return "206 " + parts.join(',');
}

} // namespace

// QTest runs each private slot as one test. A slot ending in _data fills a table of rows, and the
// test of the same name runs once per row, reading the row with QFETCH.
class TestHttpParser : public QObject
{
    Q_OBJECT

private slots:
    void parsesACompleteRequest();
    void waitsForTheWholeHeadWhereverItIsCut();
    void bareLineFeedsEndLinesToo();
    void rejectsMalformedRequests_data();
    void rejectsMalformedRequests();
    void rejectsABadRequestLineBeforeTheHeadEnds();
    void limitsTheHead();
    void targetsHostsAndEarlyRefusals_data();
    void targetsHostsAndEarlyRefusals();
    void takesABodyByContentLength();
    void byteRanges_data();
    void byteRanges();
    void ifRangeNamesTheVersionOfTheFile();
    void headsetRequests_data();
    void headsetRequests();
    void logLinesEscapeWhatThePeerSent();
};

void TestHttpParser::parsesACompleteRequest()
{
    // The head mixes three forms: a name with no blank after its colon ("range:bytes"), a value
    // padded with blanks, and a repeated name. This shows that names are stored in lower case,
    // values are trimmed and duplicates are kept.
    const QByteArray head = "GET /video/abc?x=1 HTTP/1.1\r\n"
                            "Host: 10.77.0.1:9000\r\n"
                            "range:bytes=0-1\r\n"
                            "X-Two:  two  \r\n"
                            "X-Two: second\r\n"
                            "\r\n";
    // The appended bytes belong to no part of this request. bytesUsed must stop at the blank line
    // so the caller can keep the rest for the next call.
    const ParseResult result = parseRequest(head + "trailing bytes of a second request");
    QCOMPARE(result.status, ParseResult::Complete);
    // With no Content-Length there is no body, so the request ends exactly where the head does.
    QCOMPARE(result.bytesUsed, head.size());
    QCOMPARE(result.request.method, QString("GET"));
    QCOMPARE(result.request.target, QString("/video/abc?x=1"));
    QCOMPARE(result.request.version, QString("HTTP/1.1"));
    // The fields as they came, in order; any case of a name finds the first.
    using Field = QPair<QString, QString>;
    // "X-Two:  two  " is stored as {"x-two", "two"}. Both x-two entries stay in the order they
    // arrived.
    QCOMPARE(result.request.fields, (QVector<Field>{{"host", "10.77.0.1:9000"}, {"range", "bytes=0-1"}, {"x-two", "two"},
                                                    {"x-two", "second"}}));
    QCOMPARE(result.request.header("Range"), QString("bytes=0-1"));
    QCOMPARE(result.request.header("RANGE"), QString("bytes=0-1"));
    // Of two fields with the same name, header() returns the earlier one: "two", not "second".
    QCOMPARE(result.request.header("x-two"), QString("two"));
    QCOMPARE(result.request.header("host"), QString("10.77.0.1:9000"));
    QVERIFY(result.request.body.isEmpty());

    // HEAD is read as GET is.
    const ParseResult headRequest = parseRequest("HEAD /post/abc HTTP/1.1\r\nHost: x\r\n\r\n");
    QCOMPARE(headRequest.status, ParseResult::Complete);
    QCOMPARE(headRequest.request.method, QString("HEAD"));
    QCOMPARE(headRequest.request.target, QString("/post/abc"));
}

void TestHttpParser::waitsForTheWholeHeadWhereverItIsCut()
{
    const QByteArray request = "GET /list HTTP/1.0\r\nUser-Agent: headset\r\nAccept: */*\r\n\r\n";
    // Every proper prefix must read as Incomplete and never as BadRequest. That includes the empty
    // buffer, a cut between CR and LF, and a cut just before the final LF.
    for (int cut = 0; cut < request.size(); ++cut) {
        const ParseResult partial = parseRequest(request.left(cut));
        QVERIFY2(partial.status == ParseResult::Incomplete, qPrintable(QString("cut at %1").arg(cut)));
    }
    const ParseResult whole = parseRequest(request);
    // This request is HTTP/1.0 without a Host field and is still complete;
    // targetsHostsAndEarlyRefusals shows that Host is required only for HTTP/1.1.
    QCOMPARE(whole.status, ParseResult::Complete);
    QCOMPARE(whole.request.header("user-agent"), QString("headset"));
}

// Some clients end lines with LF alone; such a request reads as its CR LF
// twin, not as a head that never ends.
void TestHttpParser::bareLineFeedsEndLinesToo()
{
    // This CR LF form is the reference. Its Content-Length of 3 makes the body "abc".
    const QByteArray crLf = "POST /video/abc HTTP/1.1\r\nHost: x\r\nRange: bytes=1-2\r\nContent-Length: 3\r\n\r\nabc";
    QByteArray lf = crLf;
    lf.replace("\r\n", "\n");
    const ParseResult expected = parseRequest(crLf);
    QCOMPARE(expected.status, ParseResult::Complete);
    // In the mixed form, the Host line and the Content-Length line end in LF alone, while the
    // request line, the Range line and the blank line keep CR LF.
    const QByteArray mixed = "POST /video/abc HTTP/1.1\r\nHost: x\nRange: bytes=1-2\r\nContent-Length: 3\n\r\nabc";
    for (const QByteArray &input : {lf, mixed}) {
        for (int cut = 0; cut < input.size(); ++cut)
            QCOMPARE(parseRequest(input.left(cut)).status, ParseResult::Incomplete);
        // "GET /next" is appended to check that bytesUsed stops right after the three body bytes,
        // at input.size(), however the lines were ended.
        const ParseResult result = parseRequest(input + "GET /next");
        QCOMPARE(result.status, ParseResult::Complete);
        QCOMPARE(result.bytesUsed, input.size());
        QCOMPARE(result.request.method, expected.request.method);
        QCOMPARE(result.request.target, expected.request.target);
        QCOMPARE(result.request.version, expected.request.version);
        QCOMPARE(result.request.fields, expected.request.fields);
        QCOMPARE(result.request.body, QByteArray("abc"));
    }
    // A leading empty line is refused with LF alone, just as the CR LF row in
    // rejectsMalformedRequests_data is.
    QCOMPARE(parseRequest("\nGET / HTTP/1.1\n\n").errorStatus, 400);
    // A CR that does not end a line is still refused.
    QCOMPARE(parseRequest("GET / HTTP/1.1\nA: b\rc\n\n").errorStatus, 400);
}

void TestHttpParser::rejectsMalformedRequests_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");

    // Each row pairs raw bytes with the status the parser must pick. 400 is for malformed syntax,
    // 405 for a method it will not serve, 501 for a chunked transfer coding, and 413 for a
    // declared body over its limit.
    QTest::newRow("leading empty line") << QByteArray("\r\nGET / HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("two spaces") << QByteArray("GET  / HTTP/1.1\r\n\r\n") << 400;
    QTest::newRow("four tokens") << QByteArray("GET / HTTP/1.1 extra\r\n\r\n") << 400;
    QTest::newRow("two tokens") << QByteArray("GET /\r\n\r\n") << 400;
    QTest::newRow("other protocol") << QByteArray("GET / FTP/1.0\r\n\r\n") << 400;
    QTest::newRow("HTTP/2 preface") << QByteArray("PRI * HTTP/2.0\r\n\r\nSM\r\n\r\n") << 400;
    QTest::newRow("relative target") << QByteArray("GET list HTTP/1.1\r\n\r\n") << 400;
    // The length 19 is passed explicitly because the bytes hold a zero. QByteArray built from a
    // bare char pointer would stop at that zero.
    QTest::newRow("TLS hello") << QByteArray("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03 a b\r\n\r\n", 19) << 400;
    // Methods are matched with case: a lower-case "get" or "head" is a well-formed token naming no
    // allowed method, so it gets 405 rather than 400.
    QTest::newRow("lower-case method") << QByteArray("get / HTTP/1.1\r\n\r\n") << 405;
    QTest::newRow("other method") << QByteArray("DELETE /video/x HTTP/1.1\r\n\r\n") << 405;
    QTest::newRow("head in lower case") << QByteArray("head /list HTTP/1.1\r\n\r\n") << 405;
    // Each header line needs a non-empty name, a colon with no blank before it, and no leading
    // blank (a folded continuation is refused). Its value may hold no control byte.
    QTest::newRow("header without colon") << QByteArray("GET / HTTP/1.1\r\nNoColon\r\n\r\n") << 400;
    QTest::newRow("colon first") << QByteArray("GET / HTTP/1.1\r\n:value\r\n\r\n") << 400;
    QTest::newRow("blank before colon") << QByteArray("GET / HTTP/1.1\r\nRange : bytes=0-1\r\n\r\n") << 400;
    QTest::newRow("folded line") << QByteArray("GET / HTTP/1.1\r\nA: b\r\n  c\r\n\r\n") << 400;
    QTest::newRow("control character") << QByteArray("GET / HTTP/1.1\r\nA: b\x01" "c\r\n\r\n") << 400;
    QTest::newRow("chunked body") << QByteArray("POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n") << 501;
    QTest::newRow("length not a number") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1x\r\n\r\n") << 400;
    QTest::newRow("negative length") << QByteArray("POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n") << 400;
    // 70000 is used only as a declared length above the body limit; the body itself never needs to
    // arrive for the 413.
    QTest::newRow("body too large") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 70000\r\n\r\n") << 413;
    // Two Content-Length fields that differ are refused, and so is one followed by an empty one.
    // Two equal ones are accepted, as takesABodyByContentLength shows.
    QTest::newRow("two lengths") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab") << 400;
    QTest::newRow("length, then none") << QByteArray("POST / HTTP/1.1\r\nContent-Length: 1\r\nContent-Length:\r\n\r\na") << 400;
}

void TestHttpParser::rejectsMalformedRequests()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    const ParseResult result = parseRequest(input);
    QCOMPARE(result.status, ParseResult::BadRequest);
    QCOMPARE(result.errorStatus, status);
    // A refusal must also carry a non-empty diagnostic text, not just a status.
    QVERIFY(!result.diagnostic.isEmpty());
}

// A peer that sends a bad first line is answered at once, not when it has
// finished a head that may never end.
void TestHttpParser::rejectsABadRequestLineBeforeTheHeadEnds()
{
    // No blank line has come, yet the double space already makes the request line invalid, so the
    // answer is given at once.
    QCOMPARE(parseRequest("GET  / HTTP/1.1\r\nHost: x\r\n").status, ParseResult::BadRequest);
    // PUT is refused with 405 as soon as the request line ends, before any header arrives.
    QCOMPARE(parseRequest("PUT / HTTP/1.1\r\n").errorStatus, 405);
    // The line "broken" has ended and has no colon, so the request is refused even while the next
    // field name is still arriving.
    QCOMPARE(parseRequest("GET / HTTP/1.1\r\nbroken\r\nHost").status, ParseResult::BadRequest);
}

void TestHttpParser::targetsHostsAndEarlyRefusals_data()
{
    QTest::addColumn<QByteArray>("input");
    // "400", "incomplete", or the target the request was read with.
    QTest::addColumn<QString>("outcome");

    const QByteArray host = "Host: a\r\n\r\n";
    // A target in origin form is kept as sent, query included, and is not percent-decoded.
    QTest::newRow("path") << "GET /list?x HTTP/1.1\r\n" + host << "/list?x";
    QTest::newRow("absolute URI") << "GET http://10.77.0.1:9000/video/a?t=1 HTTP/1.1\r\n" + host << "/video/a?t=1";
    QTest::newRow("https, scheme in capitals") << "GET HTTPS://pc/list HTTP/1.1\r\n" + host << "/list";
    QTest::newRow("absolute URI without a path") << "GET http://pc HTTP/1.1\r\n" + host << "/";
    QTest::newRow("absolute URI with a query only") << "GET http://pc?x=1 HTTP/1.1\r\n" + host << "/?x=1";
    QTest::newRow("another scheme") << "GET ftp://pc/list HTTP/1.1\r\n" + host << "400";
    QTest::newRow("no host in the URI") << "GET http:///list HTTP/1.1\r\n" + host << "400";
    QTest::newRow("asterisk") << "GET * HTTP/1.1\r\n" + host << "400";
    // An escape in the path that decodes to a control byte, such as %00, %1F or %7f, is refused.
    // The same escape in the query is let through. "%2500" decodes to a percent sign followed by
    // "00", so it holds no NUL and is kept.
    QTest::newRow("NUL in the path") << "GET /post/a%00/../../x HTTP/1.1\r\n" + host << "400";
    QTest::newRow("control byte in the path") << "GET /post/a%1F HTTP/1.1\r\n" + host << "400";
    QTest::newRow("DEL in the path") << "GET /post/a%7f HTTP/1.1\r\n" + host << "400";
    QTest::newRow("NUL in the query") << "GET /list?a=%00 HTTP/1.1\r\n" + host << "/list?a=%00";
    QTest::newRow("encoded percent") << "GET /post/a%2500 HTTP/1.1\r\n" + host << "/post/a%2500";
    // HTTP/1.1 needs a Host field. Under either version a second Host is refused, and names are
    // compared without case ("HOST").
    QTest::newRow("HTTP/1.1 without Host") << QByteArray("GET /list HTTP/1.1\r\n\r\n") << "400";
    QTest::newRow("HTTP/1.0 without Host") << QByteArray("GET /list HTTP/1.0\r\n\r\n") << "/list";
    QTest::newRow("two Hosts") << QByteArray("GET /list HTTP/1.1\r\nHost: a\r\nHOST: a\r\n\r\n") << "400";
    QTest::newRow("two Hosts in HTTP/1.0") << QByteArray("GET /list HTTP/1.0\r\nHost: a\r\nHost: b\r\n\r\n") << "400";
    // An empty Host value is accepted. A blank or a slash in the value is refused, while a
    // bracketed IPv6 literal with a port is accepted.
    QTest::newRow("empty Host") << QByteArray("GET /list HTTP/1.1\r\nHost:\r\n\r\n") << "/list";
    QTest::newRow("Host with a blank") << QByteArray("GET /list HTTP/1.1\r\nHost: a b\r\n\r\n") << "400";
    QTest::newRow("Host with a slash") << QByteArray("GET /list HTTP/1.1\r\nHost: a/b\r\n\r\n") << "400";
    QTest::newRow("IPv6 Host") << QByteArray("GET /list HTTP/1.1\r\nHost: [fe80::1]:9000\r\n\r\n") << "/list";
    // Known to be no request before any line ends.
    QTest::newRow("lone CR") << QByteArray("\r") << "400";
    QTest::newRow("TLS hello") << QByteArray("\x16\x03\x01", 3) << "400";
    // A CR followed by anything but LF is refused at once. A CR that is the last byte so far stays
    // Incomplete, since its LF may still come.
    QTest::newRow("bare CR in the request line") << QByteArray("GET /\rlist") << "400";
    QTest::newRow("bare CR in a header") << QByteArray("GET / HTTP/1.1\r\nHost: a\rb") << "400";
    QTest::newRow("CR that may end its line") << QByteArray("GET / HTTP/1.1\r\nHost: a\r") << "incomplete";
    // "GE" could still grow into a method. "{" can never appear in a method token, so "G{T" is
    // refused before its line ends.
    QTest::newRow("method so far") << QByteArray("GE") << "incomplete";
    QTest::newRow("not a method") << QByteArray("G{T") << "400";
}

void TestHttpParser::targetsHostsAndEarlyRefusals()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, outcome);
    const ParseResult result = parseRequest(input);
    // The outcome string picks one of three checks: the 400 refusal, Incomplete, or a complete
    // request with the given target.
    if (outcome == "400") {
        QCOMPARE(result.status, ParseResult::BadRequest);
        QCOMPARE(result.errorStatus, 400);
    } else if (outcome == "incomplete") {
        QCOMPARE(result.status, ParseResult::Incomplete);
    } else {
        QCOMPARE(result.status, ParseResult::Complete);
        QCOMPARE(result.request.target, outcome);
    }
}

void TestHttpParser::limitsTheHead()
{
    // HTTP/1.0, which needs no Host: every header here is one of the test's.
    const QByteArray line = "GET /list HTTP/1.0\r\n";
    // A head of exactly the limit is read.
    QByteArray head = line + "X-Fill: ";
    // The line is 20 bytes and "X-Fill: " is 8, making 28. The filler is kMaxHeadBytes - 28 - 4
    // bytes, and the closing CR LF CR LF adds the 4 back, so the head is exactly kMaxHeadBytes
    // long.
    head += QByteArray(kMaxHeadBytes - head.size() - 4, 'a') + "\r\n\r\n";
    QCOMPARE(head.size(), kMaxHeadBytes);
    QCOMPARE(parseRequest(head).status, ParseResult::Complete);

    // One byte more is refused, whether or not its end has come.
    QByteArray over = line + "X-Fill: " + QByteArray(kMaxHeadBytes - line.size() - 11, 'a') + "\r\n\r\n";
    QCOMPARE(over.size(), kMaxHeadBytes + 1);
    QCOMPARE(parseRequest(over).errorStatus, 431);
    // Without any blank line, a buffer already past the limit is refused with 431 at once. The
    // next row shows the same holds while still inside the request line.
    QCOMPARE(parseRequest(line + QByteArray(kMaxHeadBytes, 'a')).errorStatus, 431);
    QCOMPARE(parseRequest("GET /" + QByteArray(kMaxHeadBytes, 'a')).errorStatus, 431);
    // A buffer one byte short of the limit, with no line end, is still Incomplete. Lower-case
    // letters can form a method token, and whether it names an allowed method is settled only once
    // the token ends.
    QCOMPARE(parseRequest(QByteArray(kMaxHeadBytes - 1, 'a')).status, ParseResult::Incomplete);

    // Exactly kMaxHeaderCount fields are accepted and one more gets 431. HTTP/1.0 is used so that
    // no Host field adds to the count.
    QByteArray many = line;
    for (int i = 0; i < kMaxHeaderCount; ++i)
        many += "X-" + QByteArray::number(i) + ": v\r\n";
    QCOMPARE(parseRequest(many + "\r\n").status, ParseResult::Complete);
    QCOMPARE(parseRequest(many + "X-One-Too-Many: v\r\n\r\n").errorStatus, 431);
}

void TestHttpParser::takesABodyByContentLength()
{
    const QByteArray post = "POST /list HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\n";
    const ParseResult partial = parseRequest(post + "hel");
    QCOMPARE(partial.status, ParseResult::Incomplete);
    // Its size is known once the head is in: nothing is to be looked at
    // again before that many bytes are.
    QCOMPARE(partial.bytesExpected, post.size() + 5);
    // With the head's last LF missing the body size is not yet known, and bytesExpected is 0.
    QCOMPARE(parseRequest(post.left(post.size() - 1)).bytesExpected, 0);
    // The bytes of the following request stay unused: bytesUsed is the head plus the five body
    // bytes.
    const ParseResult result = parseRequest(post + "helloGET /next HTTP/1.1\r\n\r\n");
    QCOMPARE(result.status, ParseResult::Complete);
    QCOMPARE(result.request.method, QString("POST"));
    QCOMPARE(result.request.body, QByteArray("hello"));
    QCOMPARE(result.bytesUsed, post.size() + 5);

    // The same length twice says one thing.
    const ParseResult twice = parseRequest("POST /list HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\ncontent-length: 2\r\n\r\nabc");
    QCOMPARE(twice.status, ParseResult::Complete);
    QCOMPARE(twice.request.body, QByteArray("ab"));

    // Without a length a POST has no body and is complete at its head's end.
    const ParseResult bare = parseRequest("POST /list HTTP/1.1\r\nHost: x\r\n\r\nstray");
    QCOMPARE(bare.status, ParseResult::Complete);
    QVERIFY(bare.request.body.isEmpty());
}

void TestHttpParser::byteRanges_data()
{
    // A null header means the request had no Range field at all; byteRanges builds
    // ByteRange::whole() for it instead of parsing.
    QTest::addColumn<QString>("header");
    QTest::addColumn<qint64>("size");
    // What is sent, as answerText() writes it.
    QTest::addColumn<QString>("answer");

    // The qint64 maximum probes the edge. An end equal to it is clamped, but a number that does
    // not fit in qint64 makes the header unsatisfiable instead of being clamped.
    const qint64 max = std::numeric_limits<qint64>::max();
    QTest::newRow("no header") << QString() << 1000LL << "206 0-999";
    QTest::newRow("first byte") << "bytes=0-0" << 1000LL << "206 0-0";
    QTest::newRow("end equals start") << "bytes=10-10" << 1000LL << "206 10-10";
    QTest::newRow("closed") << "bytes=100-199" << 1000LL << "206 100-199";
    QTest::newRow("open-ended") << "bytes=100-" << 1000LL << "206 100-999";
    QTest::newRow("last byte") << "bytes=999-" << 1000LL << "206 999-999";
    // An end past the file is clamped to size - 1: 900-5000 on 1000 bytes sends 900-999.
    QTest::newRow("end clamped") << "bytes=900-5000" << 1000LL << "206 900-999";
    QTest::newRow("end at the largest position") << QStringLiteral("bytes=0-%1").arg(max) << 1000LL << "206 0-999";
    QTest::newRow("start at the largest position") << QStringLiteral("bytes=%1-").arg(max) << 1000LL << "416";
    QTest::newRow("end past 64 bits") << "bytes=0-9223372036854775808" << 1000LL << "416";
    QTest::newRow("start past 64 bits") << "bytes=99999999999999999999-" << 1000LL << "416";
    QTest::newRow("suffix past 64 bits") << "bytes=-18446744073709551617" << 1000LL << "416";
    // A suffix of 500 on 1000 bytes starts at 1000 - 500 = 500. A suffix longer than the file
    // starts at 0.
    QTest::newRow("suffix") << "bytes=-500" << 1000LL << "206 500-999";
    QTest::newRow("suffix longer than file") << "bytes=-5000" << 1000LL << "206 0-999";
    QTest::newRow("suffix of the largest length") << QStringLiteral("bytes=-%1").arg(max) << 1000LL << "206 0-999";
    QTest::newRow("two ranges") << "bytes=0-1,5-6" << 1000LL << "206 0-1,5-6";
    // Parts are sent in the order asked, and blanks around elements are allowed. "-10" becomes
    // 990-999.
    QTest::newRow("kept in the order asked") << "bytes=500-599, 0-9 ,-10" << 1000LL << "206 500-599,0-9,990-999";
    QTest::newRow("touching ranges do not overlap") << "bytes=0-9,10-19" << 1000LL << "206 0-9,10-19";
    // 0-9 and 5-14 share bytes 5 to 9, so the whole file is sent with 200 instead of parts. 0-9
    // and 10-19 only touch, so they stay separate.
    QTest::newRow("overlapping: the whole file") << "bytes=0-9,5-14" << 1000LL << "200";
    // 990-2000 is clamped to 990-999, and "-5" is 995-999. The overlap shows only after clamping,
    // and it still gives 200.
    QTest::newRow("overlap once clamped") << "bytes=990-2000,-5" << 1000LL << "200";
    // Elements that cannot be satisfied are dropped when another one can be. On its own, 5-3 gives
    // 416, as a later row shows.
    QTest::newRow("one unsatisfiable of two") << "bytes=99999999-,0-9" << 1000LL << "206 0-9";
    QTest::newRow("unsatisfiable ones left out") << "bytes=5000-,0-9,3000-4000,20-29" << 1000LL << "206 0-9,20-29";
    QTest::newRow("end before start, left out") << "bytes=5-3,7-8" << 1000LL << "206 7-8";
    // Empty elements between commas are skipped.
    QTest::newRow("empty list elements") << "bytes=,0-1,,2-3," << 1000LL << "206 0-1,2-3";
    // The expected answer shows what this list holds: sixteen single bytes at the even offsets 0
    // to 30.
    const QString sixteen = "bytes=" + QString::fromLatin1(httpedges::manyRanges(16));
    QTest::newRow("sixteen ranges") << sixteen << 1000LL
                                    << "206 0-0,2-2,4-4,6-6,8-8,10-10,12-12,14-14,16-16,18-18,20-20,22-22,24-24,26-26,28-28,30-30";
    // A seventeenth part that can be satisfied turns the answer into the whole file. When the
    // seventeenth cannot be satisfied it is dropped first, so the limit counts only parts that
    // will be sent.
    QTest::newRow("seventeen: the whole file") << sixteen + ",32-32" << 1000LL << "200";
    QTest::newRow("seventeen, one past the end") << sixteen + ",1000-" << 1000LL
                                                 << "206 0-0,2-2,4-4,6-6,8-8,10-10,12-12,14-14,16-16,18-18,20-20,22-22,24-24,26-26,28-28,30-30";
    // The unit is matched without case, and blanks around the numbers and the dash are allowed.
    QTest::newRow("unit in capitals") << "BYTES=2-3" << 1000LL << "206 2-3";
    QTest::newRow("blanks") << " bytes= 4 - 5 " << 1000LL << "206 4-5";
    // A header with another unit, or with no unit, is ignored as a whole, and the answer is as if
    // there were no Range field.
    QTest::newRow("other unit is ignored") << "items=0-5" << 1000LL << "206 0-999";
    QTest::newRow("no unit is ignored") << "100-200" << 1000LL << "206 0-999";
    // A start of 2^32 on a five-billion-byte file checks that positions are not cut to 32 bits.
    QTest::newRow("large file") << "bytes=4294967296-" << 5000000000LL << "206 4294967296-4999999999";
    QTest::newRow("start at end") << "bytes=1000-" << 1000LL << "416";
    QTest::newRow("start past end") << "bytes=1000-2000" << 1000LL << "416";
    QTest::newRow("none satisfiable") << "bytes=1000-,2000-2999,-0" << 1000LL << "416";
    QTest::newRow("empty suffix") << "bytes=-0" << 1000LL << "416";
    QTest::newRow("end before start") << "bytes=5-3" << 1000LL << "416";
    // A syntax error in any element makes the whole header unsatisfiable. An unsatisfiable
    // element, by contrast, is only dropped.
    QTest::newRow("not a number") << "bytes=abc" << 1000LL << "416";
    QTest::newRow("one of several not a number") << "bytes=0-1,x-2" << 1000LL << "416";
    QTest::newRow("no dash") << "bytes=100" << 1000LL << "416";
    QTest::newRow("nothing asked") << "bytes=" << 1000LL << "416";
    QTest::newRow("signs") << "bytes=+1-+2" << 1000LL << "416";
    // On an empty file even "bytes=0-", whose start is not below the size, is answered with the
    // whole (empty) file. A malformed header still gets 416.
    QTest::newRow("empty file: sent whole") << "bytes=0-" << 0LL << "200";
    QTest::newRow("empty file, not a range") << "bytes=x" << 0LL << "416";
}

void TestHttpParser::byteRanges()
{
    QFETCH(QString, header);
    QFETCH(qint64, size);
    QFETCH(QString, answer);

    QCOMPARE(answerText(header.isNull() ? ByteRange::whole() : ByteRange::fromHeader(header), size), answer);
}

// If-Range, with the validators nginx writes for the same file: a range is
// answered only of the version of the file the client names.
void TestHttpParser::ifRangeNamesTheVersionOfTheFile()
{
    // 2026-12-10 01:25:47 UTC, 1,000 bytes: as nginx writes it.
    const FileValidators validators = FileValidators::of(1796865947, 1000);
    // The tag and the date are both derived from the same two inputs, the modification time in
    // seconds and the size.
    QCOMPARE(validators.etag, QByteArray("\"6b19ff9b-3e8\""));
    QCOMPARE(validators.lastModified, QByteArray("Thu, 10 Dec 2026 01:25:47 GMT"));

    // The strong tag must match exactly. A date must match exactly too, with surrounding blanks
    // trimmed.
    QVERIFY(validators.ifRangeHolds("\"6b19ff9b-3e8\""));
    QVERIFY(validators.ifRangeHolds(" Thu, 10 Dec 2026 01:25:47 GMT "));
    QVERIFY(!validators.ifRangeHolds("\"x\""));
    // A weak tag never stands for a range, even of the same file.
    QVERIFY(!validators.ifRangeHolds("W/\"6b19ff9b-3e8\""));
    QVERIFY(!validators.ifRangeHolds("\"6b19ff9b-3e9\""));
    // A time one second later fails, and so does the same moment in another date format.
    QVERIFY(!validators.ifRangeHolds("Thu, 10 Dec 2026 01:25:48 GMT"));
    QVERIFY(!validators.ifRangeHolds("Thursday, 10-Dec-26 01:25:47 GMT"));

    // withIfRange attaches the client's If-Range value. answerFor's second argument says whether
    // it held: false sends the whole file, true sends the parts.
    const ByteRange range = ByteRange::fromHeader("bytes=0-9").withIfRange("\"x\"");
    QCOMPARE(range.answerFor(1000, false).kind, ByteRange::Answer::WholeFile);
    QCOMPARE(range.answerFor(1000, true).kind, ByteRange::Answer::Parts);
    // Even a range that could not be answered is not looked at: the file changed.
    QCOMPARE(ByteRange::fromHeader("bytes=5000-").withIfRange("\"x\"").answerFor(1000, false).kind,
             ByteRange::Answer::WholeFile);
    // Without a Range, If-Range says nothing.
    QCOMPARE(ByteRange::whole().withIfRange("\"x\"").answerFor(1000, false).kind, ByteRange::Answer::WholeAsRange);
    // Without an If-Range, nothing is to hold.
    QCOMPARE(ByteRange::fromHeader("bytes=0-9").answerFor(1000, false).kind, ByteRange::Answer::Parts);
}

void TestHttpParser::headsetRequests_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("range");
    QTest::addColumn<HeadsetRequest::Kind>("kind");
    QTest::addColumn<QString>("name");
    // What the range asks of a file of 1,000 bytes, as answerText() writes it.
    QTest::addColumn<QString>("rangeText");

    // "/list" and everything below it is a listing. What follows "/list/" becomes the name, and
    // the query is dropped.
    QTest::newRow("listing") << "/list" << QString() << HeadsetRequest::Listing << "" << "206 0-999";
    QTest::newRow("listing, whatever follows") << "/list/more/parts?refresh=1" << QString() << HeadsetRequest::Listing
                                               << "more/parts" << "206 0-999";
    // The name is what follows "/post/" or "/video/" up to any query or fragment, and it may be
    // empty.
    QTest::newRow("poster") << "/post/1700000000001" << QString() << HeadsetRequest::Poster << "1700000000001" << "206 0-999";
    QTest::newRow("poster, empty name") << "/post/" << QString() << HeadsetRequest::Poster << "" << "206 0-999";
    QTest::newRow("video with query") << "/video/1700000000001?t=5#x" << QString() << HeadsetRequest::Video
                                      << "1700000000001" << "206 0-999";
    // The name is percent-decoded as UTF-8. A decoded NUL stays in the name as a character.
    QTest::newRow("percent-decoded") << "/video/a%20b%C3%A9" << QString() << HeadsetRequest::Video
                                     << QString::fromUtf8("a b\xc3\xa9") << "206 0-999";
    QTest::newRow("every decoded byte kept") << "/post/a%00b" << QString() << HeadsetRequest::Poster
                                             << QString::fromLatin1("a\0b", 3) << "206 0-999";
    // The prefix is matched before decoding, so %2F never acts as a separator, and the decoded
    // name holds slashes and dots as they are.
    QTest::newRow("encoded slashes stay in the name") << "/video/..%2F..%2Fetc%2Fpasswd" << QString()
                                                      << HeadsetRequest::Video << "../../etc/passwd" << "206 0-999";
    // The Range field is read only for videos. A poster with a Range still gets the whole-file
    // answer.
    QTest::newRow("video range") << "/video/x" << "bytes=100-" << HeadsetRequest::Video << "x" << "206 100-999";
    QTest::newRow("suffix range") << "/video/x" << "bytes=-500" << HeadsetRequest::Video << "x" << "206 500-999";
    QTest::newRow("range on a poster is not read") << "/post/x" << "bytes=1-2" << HeadsetRequest::Poster << "x"
                                                   << "206 0-999";
    // Any other path is Unknown with an empty name, and the prefixes are matched with case.
    QTest::newRow("favicon") << "/favicon.ico" << QString() << HeadsetRequest::Unknown << "" << "206 0-999";
    QTest::newRow("root") << "/" << QString() << HeadsetRequest::Unknown << "" << "206 0-999";
    QTest::newRow("case matters") << "/LIST" << QString() << HeadsetRequest::Unknown << "" << "206 0-999";
}

void TestHttpParser::headsetRequests()
{
    QFETCH(QString, target);
    QFETCH(QString, range);
    QFETCH(HeadsetRequest::Kind, kind);
    QFETCH(QString, name);
    QFETCH(QString, rangeText);

    // The request is built by hand instead of parsed, so the field name is given in lower case, as
    // the parser stores names.
    Request request;
    request.method = "GET";
    request.target = target;
    if (!range.isNull())
        request.fields.append(qMakePair(QString("range"), range));
    const HeadsetRequest wanted = HeadsetRequest::fromRequest(request);
    QCOMPARE(wanted.kind, kind);
    QCOMPARE(wanted.name, name);
    QCOMPARE(answerText(wanted.range, 1000), rangeText);
}

void TestHttpParser::logLinesEscapeWhatThePeerSent()
{
    Request request;
    request.method = "GET";
    // The target holds an escape sequence, a CR LF and 400 more characters, to test escaping and
    // the length limit together.
    request.target = QString("/video/a\x1b[31m\r\nInjected: line") + QString(400, 'x');
    request.fields.append(qMakePair(QString("range"), QString("bytes=0-\n1")));
    request.peerAddress = QHostAddress("10.77.0.2");
    const QString line = requestLogLine(request, "video 404");
    // Characters below 0x20 are written as backslash, x and two lower-case hex digits, while
    // printable ones are kept. A CR LF in the target therefore cannot split the log line.
    QVERIFY(line.startsWith("http 10.77.0.2 GET /video/a\\x1b[31m\\x0d\\x0aInjected: line"));
    // Range values are escaped the same way and appear as "range=" followed by the outcome after "
    // -> ".
    QVERIFY(line.contains(" range=bytes=0-\\x0a1 -> video 404"));
    // The target alone is over 400 characters, so a line under 300 shows the logged target is cut
    // short.
    QVERIFY(line.size() < 300);
    // No character below 0x20 is left anywhere in the line.
    for (const QChar c : line)
        QVERIFY(c.unicode() >= 0x20);
}

// QTEST_GUILESS_MAIN runs the tests without a GUI application object. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestHttpParser)
#include "tst_httpparser.moc"
