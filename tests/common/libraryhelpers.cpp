/*
 * Builds the fixtures that library-page tests start from: a prepared test user, a recorder of the
 * home page's signals, a synthetic drag and drop, and store and listing bytes produced without the
 * program's own writer. entryWithFiles puts one entry's files on disk, and moveSharedFolder
 * combines three such entries into a shared folder that looks moved, with some files deleted, so
 * that the library's repair can be checked against expectedStore. The remaining helpers read back
 * what the program left (tile captions, folder names and bytes) or make large files for tests of
 * disk room and removal time.
 */
#include "common/libraryhelpers.h"

#include "common/testenv.h"

#include "Form/FormHome/brontelvideoinfo.h"
#include "Form/FormHome/homepage.h"
#include "Form/FormHome/homesub.h"
#include "Form/FormHome/postersize.h"
#include "helper/appflags.h"
#include "helper/iniconfig.h"
#include "platform/storage.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QTest>

#include <unistd.h>

std::unique_ptr<TestUser> newLibraryUser(SharedFolder sharedFolder)
{
    auto user = std::make_unique<TestUser>();
    if (!user->isValid())
        return nullptr;
    // The settings point at the user's shared folder before it exists; with LeftToTheImport it is
    // never made here.
    IniConfig::instance()->setVaroSharedDir(user->sharedFolder());
    IniConfig::instance()->setLanguage("us");
    if (sharedFolder == SharedFolder::Made && !QDir().mkpath(user->sharedFolder()))
        return nullptr;
    if (!QDir().mkpath(user->root() + "/src"))
        return nullptr;
    // Cleared so the test starts with no import marked as running, whatever an earlier test left
    // behind.
    g_fileAdding = false;
    return user;
}

NoticeRecorder::NoticeRecorder(HomePage *page)
{
    // Started before connecting, so every recorded time counts from the recorder's construction.
    m_clock.start();
    // The lambdas use this recorder as their context object, so they are disconnected when it is
    // destroyed; updates and refreshes keep only the time, jsons keep the object.
    connect(page, &HomePage::sglSendUpdateUDP, this, [this] { updates << m_clock.elapsed(); });
    connect(page, &HomePage::sglSendRefreshUDP, this, [this] { refreshes << m_clock.elapsed(); });
    connect(page, &HomePage::sglSendJson, this, [this](const QJsonObject &json) { jsons << json; });
}

void dropOn(QWidget *page, const QList<QUrl> &urls)
{
    QMimeData mime;
    mime.setUrls(urls);
    const QPoint where(200, 200);
    QDragEnterEvent enter(where, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &enter);
    // QVERIFY returns from this void function on failure, so the drop is never sent when the page
    // refuses the drag.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(page, &drop);
}

QStringList storedTexts(const QByteArray &bytes)
{
    QDataStream in(bytes);
    in.setVersion(15);
    QStringList texts;
    while (!in.atEnd()) {
        QByteArray record;
        in >> record;
        // Each record holds the bytes and a trailing NUL, as storeOf writes them; building from
        // constData() stops at that NUL, so the text excludes it.
        texts << QString::fromUtf8(record.constData());
    }
    return texts;
}

QByteArray storeOf(const QVector<BrontelVideoInfo *> &library)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (const BrontelVideoInfo *info : library)
        out << getJsonStringFromVideoInfo(info).toUtf8().constData();
    return bytes;
}

QByteArray listingOf(const QVector<BrontelVideoInfo *> &library)
{
    QStringList items;
    for (const BrontelVideoInfo *info : library)
        items << getJsonStringFromVideoInfo(info);
    // The count is a quoted string, items are joined with bare commas, and there is a space after
    // "items": and a final newline; an empty library gives {"number":"0","items": []} and a
    // newline.
    return "{\"number\":\"" + QByteArray::number(library.size()) + "\",\"items\": [" + items.join(',').toUtf8()
        + "]}\n";
}

BrontelVideoInfo entryWithFiles(const QString &folder, const QString &source, int seq)
{
    BrontelVideoInfo info;
    // seq 3 gives the base "1700000003007", shared by the video and the poster names.
    const QString base = QString::number(1700000000 + seq) + "007";
    info.videopath = base;
    info.posterpath = base;
    info.poster = base + ".png";
    info.posterpathreal = folder + "/" + info.poster;
    info.videoreq = base + "." + QFileInfo(source).suffix();
    info.videopathnginx = folder + "/" + info.videoreq;
    info.videopathreal = source;
    info.video = QFileInfo(source).fileName();
    info.size = 2 + seq;
    info.length = 10 + seq;
    info.width = 160;
    info.high = 90;
    // size is in KiB, so seq 0 writes 2048 bytes; the fill byte cycles 'a' to 'z' by seq, so seq
    // 26 repeats the contents of seq 0.
    const QByteArray bytes(info.size * 1024, char('a' + seq % 26));
    writeWholeFile(info.videopathreal, bytes);
    writeWholeFile(info.videopathnginx, bytes);
    QImage poster(postersize::kWidth, postersize::kHeight, QImage::Format_RGB32);
    // The hue steps 47 degrees per seq, so neighbouring entries get posters of clearly different
    // colours.
    poster.fill(QColor::fromHsv((seq * 47) % 360, 200, 200));
    poster.save(info.posterpathreal, "PNG");
    return info;
}

MovedSharedFolder moveSharedFolder(const QString &root, const QString &shared)
{
    MovedSharedFolder folder;
    const QString old = root + "/old";
    folder.other = root + "/other";
    const QString src = root + "/src/";
    folder.entries = {entryWithFiles(old, src + "moved.mp4", 0), entryWithFiles(folder.other, src + "left.mp4", 1),
                      entryWithFiles(folder.other, src + "lost.mp4", 2)};
    QVector<BrontelVideoInfo *> stored;
    for (int i = 0; i < folder.entries.size(); ++i) {
        // Each index is set to its position in the store.
        folder.entries[i].index = i;
        // The pointers refer into folder.entries and are used only by storeOf below, before the
        // list can change.
        stored << &folder.entries[i];
    }
    // left.mp4 loses its poster and lost.mp4 its copy and poster; the store is written inside
    // "old" so that it moves with the folder, and the shared folder is removed first so the rename
    // has a free target. Any failure returns an empty result.
    if (!QFile::remove(folder.entries[1].posterpathreal) || !QFile::remove(folder.entries[2].videopathnginx)
        || !QFile::remove(folder.entries[2].posterpathreal) || !writeWholeFile(old + "/brontelvideo.dat", storeOf(stored))
        || !QDir(shared).removeRecursively() || !QDir().rename(old, shared))
        return {};
    // Only the copy and the poster follow the folder; videopathreal still names the user's file
    // under src.
    folder.moved = folder.entries[0];
    folder.moved.videopathnginx = shared + "/" + folder.moved.videoreq;
    folder.moved.posterpathreal = shared + "/" + folder.moved.poster;
    return folder;
}

QStringList MovedSharedFolder::expectedStore() const
{
    // The moved entry appears with its new paths, while the two entries in "other" are expected
    // unchanged.
    return {getJsonStringFromVideoInfo(&moved), getJsonStringFromVideoInfo(&entries[1]),
            getJsonStringFromVideoInfo(&entries[2])};
}

QStringList tileNames(const HomePage &page)
{
    QStringList names;
    for (const HomeSub *tile : page.tiles())
        names << tile->findChild<QLabel *>("labelName")->text();
    return names;
}

QStringList sharedEntries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : sharedEntries(folder))
        files.insert(name, readWholeFile(folder + "/" + name));
    return files;
}

bool writtenFile(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // One 4 MiB chunk is written repeatedly: a 10 MiB file gets parts of 4, 4 and 2 MiB.
    const QByteArray chunk = randomBytes(4 * 1024 * 1024, quint32(size));
    for (qint64 written = 0; written < size;) {
        const qint64 part = qMin<qint64>(chunk.size(), size - written);
        if (file.write(chunk.constData(), part) != part)
            return false;
        written += part;
    }
    // fsync after flush makes the bytes reach the disk before the function reports success.
    return file.flush() && ::fsync(file.handle()) == 0;
}

qint64 fileBeyondTheRoomOf(const QString &folder, const QString &path)
{
    const qint64 available = qint64(platform::bytesAvailable(folder));
    QFile file(path);
    // One GiB (1 << 30 bytes) past the free room; resize extends the file without writing any of
    // its bytes.
    const qint64 size = available + (qint64(1) << 30);
    if (available <= 0 || !file.open(QIODevice::WriteOnly) || !file.resize(size))
        return 0;
    return size;
}
