#include "Form/Dialogs/prompt.h"
#include "ui_prompt.h"

#include "Form/Dialogs/dialogplacement.h"
#include "helper/framelesswindow.h"

#include <QFontMetrics>
#include <QTimer>

#include <climits>

namespace {
// One character further every half second: slow enough to read.
const int kMarqueeStepMs = 500;
// A text this little wider than the label still reads whole.
const int kMarqueeSlack = 5;
}

Prompt::Prompt(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::dlgPrompt)
{
    m_ui->setupUi(this);
    setUpFramelessDialog(this, DialogModality::Modeless);
    setFixedSize(380, 220);
    setWindowTitle(QCoreApplication::translate("dlgPrompt", "Varo helper"));
    m_ui->lbPromptText->setWordWrap(true);

    m_marqueeTimer = new QTimer(this);
    connect(m_marqueeTimer, SIGNAL(timeout()), this, SLOT(scrollCaption()));
}

Prompt::~Prompt()
{
    delete m_ui;
}

void Prompt::setPrompt(const QString &text)
{
    m_marqueeTimer->stop();
    m_busyPrompt = false;
    m_text = text;
    m_ui->lbPromptText->setText(text);
    centreSharedDialog(this);
}

void Prompt::setBusyPrompt(const QString &text)
{
    setPrompt(text);
    m_busyPrompt = true;
}

void Prompt::endBusyPrompt()
{
    const bool moot = m_busyPrompt;
    m_busyPrompt = false;
    if (moot && isVisible())
        reject();
}

bool Prompt::textFits() const
{
    QLabel *label = m_ui->lbPromptText;
    label->ensurePolished();
    const QRect room = label->contentsRect();
    // As the label lays a word-wrapped plain text out.
    const QRect needed = QFontMetrics(label->font())
                             .boundingRect(QRect(0, 0, room.width(), INT_MAX / 2),
                                           Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop, m_text);
    return needed.width() <= room.width() + kMarqueeSlack && needed.height() <= room.height();
}

void Prompt::on_btnClose_clicked()
{
    m_marqueeTimer->stop();
    reject();
}

void Prompt::on_btnOk_clicked()
{
    m_marqueeTimer->stop();
    accept();
}

void Prompt::scrollCaption()
{
    if (m_marqueeIndex > m_marqueeBound)
        m_marqueeIndex = 0;
    m_ui->lbPromptText->setText(m_text.mid(m_marqueeIndex));
    ++m_marqueeIndex;
}

void Prompt::enterEvent(QEvent *event)
{
    QDialog::enterEvent(event);
    // A text that wraps within the label is shown whole as it is: cut at
    // its start it would only lose words (the pointer comes over the
    // prompt whenever a window under it goes, say the progress of a copy).
    if (!textFits()) {
        m_marqueeIndex = 0;
        m_marqueeBound = m_text.length();
        m_marqueeTimer->start(kMarqueeStepMs);
    }
}

void Prompt::leaveEvent(QEvent *event)
{
    QDialog::leaveEvent(event);
    m_marqueeTimer->stop();
    m_ui->lbPromptText->setText(m_text);
}

void Prompt::showEvent(QShowEvent *event)
{
    standAboveBlockedWindow(this);
    QDialog::showEvent(event);
}

// However the dialog goes (a button, Escape), the marquee must not go on
// behind it and the next showing starts from the whole text.
void Prompt::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    m_busyPrompt = false;
    m_marqueeTimer->stop();
    m_ui->lbPromptText->setText(m_text);
}
