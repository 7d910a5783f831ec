#pragma once

#include <QObject>
#include <QStringList>

class LibraryDeletion;
class ParseProcess;
class QTimer;
class QWidget;

// What the user sees of a deletion: nothing while it is quick; once it has
// taken about a second, the progress dialog in the style of the copy's
// (which entry of how many, its name, a bar of the entries done), blocking
// the window the page is in, until the deletion ends; then, as before,
// one message naming the videos that could not be removed.
class DeletionProgress : public QObject
{
    Q_OBJECT

public:
    // Long enough that deleting a few small copies shows no dialog at all.
    static constexpr int kShowAfterMs = 1000;

    DeletionProgress(LibraryDeletion *deletion, QWidget *page, QObject *parent = nullptr);
    ~DeletionProgress() override;

    // Tests make the delay shorter than a real deletion of their files.
    void setShowAfter(int ms) { m_showAfterMs = ms; }
    ParseProcess *dialog() const { return m_dialog; }

    // A deletion has begun.
    void begin();
    // The program is on its way out: the deletion stops once the entry
    // being removed is done, and nothing is shown, as nobody is left to
    // answer a message.
    void stop();

private slots:
    void showDialog();
    void showProgress(int current, int total, const QString &name, int done);
    void end(const QStringList &kept);
    void showKept();

private:
    LibraryDeletion *m_deletion;
    ParseProcess *m_dialog;
    QTimer *m_timer;
    int m_showAfterMs = kShowAfterMs;
    // The last progress reported, for the dialog when it comes up.
    struct Shown
    {
        int current = 0;
        int total = 0;
        QString name;
        int done = 0;
    } m_shown;
    bool m_stopping = false;
    // Names of the videos whose files could not be removed, for the user.
    QStringList m_kept;
};
