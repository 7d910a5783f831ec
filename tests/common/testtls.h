#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

// A certificate and its key for 127.0.0.1 (made by openssl in a folder of
// its own), for the TLS stand-ins of the tests. The program trusts it while
// SSL_CERT_FILE names certificatePath().
class TestCertificate
{
public:
    // False when openssl could not make it.
    bool make();

    QString certificatePath() const { return m_dir.filePath(QStringLiteral("cert.pem")); }
    QSslCertificate certificate() const { return m_certificate; }
    QSslKey key() const { return m_key; }

private:
    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QSslKey m_key;
};
