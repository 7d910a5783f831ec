/*
 * Runs openssl to write a self-signed P-256 certificate and its unencrypted key into the object's
 * temporary folder, then reads both back. certificate() and key() stay null until make() has
 * succeeded.
 */
#include "common/testtls.h"

#include "common/testenv.h"

#include <QProcess>

bool TestCertificate::make()
{
    if (!m_dir.isValid())
        return false;
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
                   "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout",
                   m_dir.filePath(QStringLiteral("key.pem")), "-out", certificatePath()});
    // A run that takes over 30 s or exits non-zero counts as failure.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return false;
    m_certificate = QSslCertificate(readWholeFile(certificatePath()));
    m_key = QSslKey(readWholeFile(m_dir.filePath(QStringLiteral("key.pem"))), QSsl::Ec);
    return !m_certificate.isNull() && !m_key.isNull();
}
