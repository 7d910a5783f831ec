/*
 * Shows a deletion's progress only when it outlasts a delay. begin() arms a single-shot timer, and
 * showDialog() then brings up the dialog with the last report, which showProgress() keeps in
 * m_shown because reports arrive before the dialog exists. end() closes the dialog and gathers the
 * names of videos that could not be removed into one queued message. stop() clears any waiting
 * names while the deletion stops, so no message follows.
 */
#include "Form/FormHome/deletionprogress.h"

#include "Form/Dialogs/appglobals.h"
#include "Form/Dialogs/formmessage.h"
#include "Form/FormHome/librarydeletion.h"
#include "Form/FormHome/parseprocess.h"

#include <QCoreApplication>
#include <QTimer>

DeletionProgress::DeletionProgress(LibraryDeletion *deletion, QWidget *page, QObject *parent)
    : QObject(parent)
    , m_deletion(deletion)
    , m_dialog(new ParseProcess(nullptr))
    , m_timer(new QTimer(this))
{
    m_dialog->setJob(ParseProcess::Job::Deleting);
    m_dialog->blockOnlyWindowOf(page);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &DeletionProgress::showDialog);
    connect(deletion, &LibraryDeletion::progress, this, &DeletionProgress::showProgress);
    connect(deletion, &LibraryDeletion::finished, this, &DeletionProgress::end);
}

DeletionProgress::~DeletionProgress()
{
    // The dialog was made with no parent, so nothing else deletes it.
    delete m_dialog;
}

void DeletionProgress::begin()
{
    m_dialog->resetProgress();
    // Clears an earlier deletion's last report, so a dialog that comes up before the first report
    // shows zeros.
    m_shown = Shown();
    m_timer->start(m_showAfterMs);
}

void DeletionProgress::stop()
{
    m_stopping = true;
    m_deletion->stop();
    m_kept.clear();
    m_stopping = false;
}

void DeletionProgress::showDialog()
{
    if (!m_deletion->isRunning() || m_stopping)
        return;
    // Shown without a loop of its own: the deletion's reports come through
    // the window's.
    m_dialog->showBusy();
    // Replays the last report the dialog missed while hidden.
    showProgress(m_shown.current, m_shown.total, m_shown.name, m_shown.done);
}

void DeletionProgress::showProgress(int current, int total, const QString &name, int done)
{
    m_shown = {current, total, name, done};
    m_dialog->setCount(current, total);
    m_dialog->setFileName(name);
    m_dialog->slotUpdateDataReadProgress(done, total);
}

void DeletionProgress::end(const QStringList &kept)
{
    m_timer->stop();
    // "Please wait" has nothing left to wait for.
    AppGlobals::endBusyPrompt();
    m_dialog->resetProgress();
    m_dialog->close();
    if (kept.isEmpty())
        return;
    // Names already waiting mean a showKept() call is already queued. Two ends before it runs give
    // one message naming both lists.
    const bool queued = !m_kept.isEmpty();
    m_kept << kept;
    // Told once the reports that ended the deletion have been taken.
    if (!queued)
        QMetaObject::invokeMethod(this, "showKept", Qt::QueuedConnection);
}

void DeletionProgress::showKept()
{
    // Cleared before the modal message, so an end during exec() queues a message of its own.
    const QStringList names = m_kept;
    m_kept.clear();
    if (names.isEmpty() || m_stopping)
        return;
    FormMessage *message = AppGlobals::formMessage();
    message->setMessage({QCoreApplication::translate("frmHomePage", "could not delete the video"),
                         names.join(QStringLiteral(", "))});
    message->exec();
}
