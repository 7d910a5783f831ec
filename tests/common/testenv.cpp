/*
 * Gives each test a throwaway user and small file, environment and network helpers. TestUser
 * points HOME and the XDG data and config variables of this process into its own QTemporaryDir
 * while it lives, and its destructor puts them back. environment() gives a child process the same
 * folders and the offscreen platform. The settings writers put INI files under dataFolder()
 * through writeWholeFile, which creates the missing folders first.
 */
#include "common/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QVariant>

// Each saved value is a null QByteArray when the variable was unset, which the destructor checks.
TestUser::TestUser()
    : m_oldHome(qgetenv("HOME"))
    , m_oldDataHome(qgetenv("XDG_DATA_HOME"))
    , m_oldConfigHome(qgetenv("XDG_CONFIG_HOME"))
{
    // home() depends on m_dir, which is declared first and so is already made here.
    QDir().mkpath(home());
    qputenv("HOME", QFile::encodeName(home()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home() + "/.local/share"));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home() + "/.config"));
}

TestUser::~TestUser()
{
    qputenv("HOME", m_oldHome);
    // A null saved value means the variable was unset before, so it is removed again rather than
    // left set to an empty value.
    if (m_oldDataHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", m_oldDataHome);
    if (m_oldConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", m_oldConfigHome);
}

QString TestUser::home() const
{
    return m_dir.path() + "/home";
}

QString TestUser::dataFolder() const
{
    return home() + "/.local/share/VaroVR/VaroOrvalin";
}

QString TestUser::sharedFolder() const
{
    return m_dir.path() + "/shared";
}

bool TestUser::rememberSharedFolder(const QString &folder) const
{
    // For a folder "/t/shared" the file holds "[General]", then "VaroSharedDir=/t/shared".
    return writeWholeFile(dataFolder() + "/Dir.ini", "[General]\nVaroSharedDir=" + folder.toUtf8() + "\n");
}

bool TestUser::useEarlierSharedFolder() const
{
    return QDir().mkpath(sharedFolder()) && rememberSharedFolder(sharedFolder());
}

bool TestUser::writeStartedSettings(const QByteArray &language) const
{
    // An empty language leaves out the line entirely, so no "language=" key with an empty value is
    // written.
    const QByteArray languageLine = language.isEmpty() ? QByteArray() : "language=" + language + "\n";
    return writeWholeFile(dataFolder() + "/Brontel.ini",
                          "[General]\nFirstUse=1\n" + languageLine + "VaroSharedDir=" + sharedFolder().toUtf8() + "\n");
}

QStringList TestUser::environment() const
{
    // Starts from this process's environment, so every other variable passes through unchanged.
    // The four keys set below are built from home() directly and do not rely on the constructor's
    // qputenv.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home());
    env.insert("XDG_DATA_HOME", home() + "/.local/share");
    env.insert("XDG_CONFIG_HOME", home() + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    return env.toStringList();
}

QVariant TestUser::iniValue(const QString &file, const QString &key)
{
    QSettings settings(file, QSettings::IniFormat);
    return settings.value(key);
}

// The same markers as inside_private_network in tests/privatenet.sh: the
// namespace that setup.sh and the benchmarks make, and the one netns-run
// makes for a test started by hand.
bool insidePrivateNetwork()
{
    return qgetenv("BRONTEL_TEST_NETNS") == "1" || qgetenv("NETNS_RUN_INSIDE") == "1";
}

// Asked of iproute2, not read from /sys: sysfs shows the network namespace
// it was mounted in, which is not the private one.
QString privateNetworkMac()
{
    QProcess ip;
    ip.start(QStringLiteral("ip"), {QStringLiteral("-o"), QStringLiteral("link"), QStringLiteral("show"),
                                    QStringLiteral("dev"), QStringLiteral("vh0")});
    // A timeout after 10 s, a crash or a non-zero exit all give the same empty result as a missing
    // vh0.
    if (!ip.waitForFinished(10000) || ip.exitStatus() != QProcess::NormalExit || ip.exitCode() != 0)
        return QString();
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("link/ether ([0-9a-f:]+)")).match(QString::fromLatin1(ip.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toUpper() : QString();
}

ScopedEnvironment::ScopedEnvironment(const char *name, const QByteArray &value)
    : m_name(name)
    , m_had(qEnvironmentVariableIsSet(name))
    , m_old(qgetenv(name))
{
    qputenv(name, value);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeWholeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate drops any longer old content, and success needs every byte written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    // Whole 32-bit words are filled in one call, and the 0 to 3 bytes left over are drawn one at a
    // time. With size 10, two words fill bytes 0 to 7 and the loop fills 8 and 9. The same seed
    // replays the same sequence.
    const int words = size / 4;
    generator.fillRange(reinterpret_cast<quint32 *>(bytes.data()), words);
    for (int i = words * 4; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}
