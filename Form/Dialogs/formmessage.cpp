/*
 * Shows a title line and a wrapped body in a modeless, frameless dialog. setMessage puts the title
 * in one label, renders the body through bodyHtml and bodyPieces, and re-centres the dialog.
 * showEvent keeps it above the window it blocks, and both buttons just close it.
 */
#include "Form/Dialogs/formmessage.h"
#include "ui_formmessage.h"

#include "Form/Dialogs/dialogplacement.h"
#include "helper/framelesswindow.h"


FormMessage::FormMessage(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui::fmrMessage)
{
    m_ui->setupUi(this);
    setUpFramelessDialog(this, DialogModality::Modeless);
    setWindowTitle(QCoreApplication::translate("fmrMessage", "Varo helper"));
    m_ui->lbPromptText->setWordWrap(true);

    for (QWidget *widget : {static_cast<QWidget *>(m_ui->lbPromptText), static_cast<QWidget *>(m_ui->btnOk)}) {
        QFont font = widget->font();
        font.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
        widget->setFont(font);
    }
}

FormMessage::~FormMessage()
{
    delete m_ui;
}

QStringList FormMessage::bodyPieces(const QString &text)
{
    QStringList pieces;
    int start = 0;
    while (start < text.length()) {
        // An 80-unit text gives pieces of 37, 37 and 6; the last piece takes whatever remains.
        int length = qMin(kPieceLength, text.length() - start);
        // Never cut a character that takes two UTF-16 units in half.
        if (start + length < text.length() && text.at(start + length - 1).isHighSurrogate())
            ++length;
        // If unit 36 of a 37-unit piece is a high surrogate, the piece grows to 38 so the pair
        // stays whole. The next piece then starts one unit later.
        pieces << text.mid(start, length);
        start += length;
    }
    return pieces;
}

QString FormMessage::bodyHtml(const QString &text)
{
    QString body = QStringLiteral(
        "<html><head><meta name = \"qrichtext\" content = \"1\" / ><style type = \"text/css\">"
        "p, li{ white - space: pre - wrap; }</style></head><body>");
    const QStringList pieces = bodyPieces(text);
    // Each piece is HTML-escaped, so angle brackets or ampersands in file names show literally.
    for (const QString &piece : pieces) {
        body += QStringLiteral(
                    "<p style=\"margin-top:0px;margin-bottom:0px;margin-left:0px;margin-right:0px;"
                    "-qt-block-indent:0;text-indent:0px;line-height:120%;\">%1</p>")
                    .arg(piece.toHtmlEscaped());
    }
    return QStringLiteral(
               "<p style='line-height:120%; margin-top:0px; margin-bottom:0px; margin-left:0px; "
               "margin-right:0px; -qt-block-indent:0; text-indent:0px;'>")
        + body + QStringLiteral("</p>");
}

void FormMessage::setMessage(const QStringList &lines)
{
    // value() yields an empty string for an absent index, so an empty or one-line list leaves the
    // missing part blank.
    m_ui->label->setText(lines.value(0));
    m_ui->lbPromptText->setText(bodyHtml(lines.value(1)));
    centreSharedDialog(this);
}

void FormMessage::on_btnClose_clicked()
{
    close();
}

void FormMessage::on_btnOk_clicked()
{
    close();
}

void FormMessage::showEvent(QShowEvent *event)
{
    standAboveBlockedWindow(this);
    QDialog::showEvent(event);
}
